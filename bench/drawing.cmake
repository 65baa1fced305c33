# Drawing: the draw layer's completion measure after each stamp against a bare count of the
# layer's alpha over the same blocks.
kiln_bench(bench_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_bench.cpp DEPS quorvik_creative)
