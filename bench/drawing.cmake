# Drawing: the draw layer's completion measure after each stamp against a bare count of the
# layer's alpha over the same blocks, and a stroke of stamps into the layer against pixman
# compositing the same stamps (pixman is linked by this bench only).
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
kiln_bench(bench_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_bench.cpp DEPS quorvik_creative PkgConfig::PIXMAN)
