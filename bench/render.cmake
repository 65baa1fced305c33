# Rendering: our rasterizer against SDL2's software renderer on the same 500 sprites.
kiln_bench(bench_render_sprites SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_sprites_bench.cpp
  DEPS kiln_render SDL2::SDL2)
