# Serving template: a frame of the serving scene (8 clients, 40 foods) against the bare frame of the same objects.
kiln_bench(bench_serving_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/serving_frame_bench.cpp
  DEPS quorvik_arcade vellum_scene kiln_scene kiln_core kiln_routine kiln_render kiln_physics quorvik_core)
