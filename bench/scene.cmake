# Scene framework: a covered scene change of the demo's largest scene against a plain load.
kiln_bench(bench_scene_change SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scene_change_bench.cpp
  DEPS vellum_scene kiln_scene kiln_core kiln_routine kiln_render kiln_ui kiln_physics kiln_audio kiln_input quorvik_core quorvik_ads)
