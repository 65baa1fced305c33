# Runner: a three-lane runner frame with 1,000 pooled road objects against the bare engine
# frame of the same sprites, and the runner frame's heap allocations after warm-up.
kiln_bench(bench_runner_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/runner_frame_bench.cpp
  DEPS quorvik_arcade quorvik_effects vellum_scene kiln_scene kiln_core kiln_routine kiln_render kiln_physics)
