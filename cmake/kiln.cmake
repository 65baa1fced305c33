# Helpers shared by every module folder.

if(KILN_SANITIZE)
  # Sanitized test builds: -O1 with line tables only. Code generation dominates the build (the
  # record templates instantiate much JSON code per file); full debug info doubled its time.
  string(REGEX REPLACE "-O[0-9s] ?|-g[0-9]? ?" "" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(APPEND CMAKE_CXX_FLAGS_RELWITHDEBINFO " -O1 -g1")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 at -O2 and above warns wrongly of overlapping copies in std::string concatenation
# ("x" + s + "y"); the warning is its known false positive, so release builds leave it out.
if(NOT KILN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
# Modules are shared libraries so that the components they register by class name are always
# loaded, even when nothing names them directly.
add_link_options(-Wl,--no-as-needed)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# ccache when present: paths are taken relative to the tree, so every build folder of it (and
# every checkout of the project) shares one cache.
find_program(KILN_CCACHE ccache)
if(KILN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${KILN_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# kiln_add_modules(<glob>...): add_subdirectory for every matching folder holding a CMakeLists.txt.
function(kiln_add_modules)
  foreach(pattern ${ARGN})
    file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
    list(SORT dirs)
    foreach(dir ${dirs})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        get_property(done GLOBAL PROPERTY KILN_ADDED_${dir})
        if(NOT done)
          set_property(GLOBAL PROPERTY KILN_ADDED_${dir} TRUE)
          add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# What a program contains: every module adds itself to kiln_all (modules under tests/ to
# kiln_test_modules instead). The player and every test program that plays scene files link
# it, so the components of a new module folder are always there when a scene names them.
add_library(kiln_all INTERFACE)
add_library(kiln_test_modules INTERFACE)
target_link_libraries(kiln_test_modules INTERFACE kiln_all)

# kiln_module(<target> [DEPS <targets or libraries>...]): one shared library of every .cpp in
# the folder (recursively). Headers are included from the repository root: "engine/core/x.h".
function(kiln_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
  if(in_tests EQUAL 0)
    target_link_libraries(kiln_test_modules INTERFACE ${name})
  else()
    target_link_libraries(kiln_all INTERFACE ${name})
  endif()
endfunction()

# kiln_test(<target> [PLAYS_SCENES] [OPENS_WINDOW] [DEPS ...] [SOURCES extra.cpp ...]): one GoogleTest
# executable of every .cpp in the folder, registered with ctest. The test runs with the
# repository root as working directory and KILN_SOURCE_DIR set, so fixtures are found by their
# path in the tree. PLAYS_SCENES links every module (kiln_test_modules). Leaks fail the test,
# except in programs that open a real window (OPENS_WINDOW: the display libraries leak).
function(kiln_test name)
  cmake_parse_arguments(T "PLAYS_SCENES;OPENS_WINDOW" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources} ${T_SOURCES})
  if(T_PLAYS_SCENES)
    list(APPEND T_DEPS kiln_test_modules)
  endif()
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KILN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(KILN_SANITIZE)
    # The test programs' own code is compiled without optimisation: it runs little, and the
    # assertion macros make optimising it cost half of its compile time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set(leaks 1)
  if(T_OPENS_WINDOW)
    set(leaks 0)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "KILN_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=${leaks};UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# kiln_bench(<target> SOURCES ... [DEPS ...]): a Google Benchmark program run by scripts/bench.sh.
function(kiln_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE KILN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY KILN_BENCHES ${name})
endfunction()
