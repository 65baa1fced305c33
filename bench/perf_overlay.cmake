# Tester tools: a frame of a small scene with the frame-time overlay against the same frame
# without it.
kiln_bench(bench_perf_overlay SOURCES ${CMAKE_CURRENT_LIST_DIR}/perf_overlay_bench.cpp
  DEPS quorvik_testertools kiln_ui kiln_scene kiln_render kiln_platform)
