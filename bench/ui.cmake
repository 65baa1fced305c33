# UI: a 1,000-item scroll menu in a rect-masked ScrollRect against drawing only its visible items.
kiln_bench(bench_ui_scroll SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_scroll_bench.cpp
  DEPS kiln_ui kiln_scene kiln_render)
