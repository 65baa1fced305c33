# Rendering: our rasterizer against pixman, cairo and SDL2's software renderer, and the bare
# memory traffic of the same frame. The peers are linked by this bench only.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
kiln_bench(bench_render_sprites SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_sprites_bench.cpp
  DEPS kiln_render SDL2::SDL2 PkgConfig::PIXMAN PkgConfig::CAIRO)
