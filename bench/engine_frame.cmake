kiln_bench(bench_engine_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_frame_bench.cpp
  DEPS kiln_core kiln_routine kiln_scene)
