# Player creations: a creation of 50 objects rendered into a 1024 x 768 picture and encoded as
# PNG, against stb encoding the same pixels alone.
kiln_bench(bench_creation SOURCES ${CMAKE_CURRENT_LIST_DIR}/creation_render_bench.cpp
  DEPS quorvik_progression vellum_scene quorvik_core kiln_core kiln_scene kiln_routine kiln_render kiln_physics kiln_anim kiln_ui kiln_input kiln_audio PkgConfig::STB)
