kiln_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
  DEPS kiln_physics kiln_core kiln_scene box2d::box2d)
