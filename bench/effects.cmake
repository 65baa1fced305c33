# Effects: a frame of 1,000 animated scene objects against the bare frame of the same objects.
kiln_bench(bench_effects_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects_frame_bench.cpp
  DEPS quorvik_effects vellum_scene kiln_scene kiln_core kiln_routine kiln_render)
