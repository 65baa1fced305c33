# Slicing kit: a 200-vertex concave polygon cut along a 10-segment path, ours against Clipper's
# polygon difference with the path's thin strip (Debian libpolyclipping-dev, linked here only).
find_path(POLYCLIPPING_INCLUDE clipper.hpp PATH_SUFFIXES polyclipping)
find_library(POLYCLIPPING_LIB polyclipping)
if(POLYCLIPPING_INCLUDE AND POLYCLIPPING_LIB)
  kiln_bench(bench_slice SOURCES ${CMAKE_CURRENT_LIST_DIR}/slice_cut_bench.cpp DEPS kiln_anim kiln_core ${POLYCLIPPING_LIB})
  target_include_directories(bench_slice PRIVATE ${POLYCLIPPING_INCLUDE})
else()
  message(STATUS "bench_slice: libpolyclipping-dev is missing (scripts/deps.sh installs it)")
endif()
