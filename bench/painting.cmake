# Colouring and painting: the flood fill of a picture of many areas against OpenCV's floodFill,
# and a soft brush stroke against pixman compositing the same stamps. The peers are linked by
# this bench only.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
find_package(OpenCV REQUIRED COMPONENTS core imgproc)
kiln_bench(bench_painting SOURCES ${CMAKE_CURRENT_LIST_DIR}/painting_bench.cpp
  DEPS quorvik_creative PkgConfig::PIXMAN ${OpenCV_LIBS})
target_include_directories(bench_painting SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
