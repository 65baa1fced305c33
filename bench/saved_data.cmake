# Saved-data store: Save's main-thread share and the write against a plain JSON dump.
kiln_bench(bench_saved_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/saved_data_save.cpp DEPS quorvik_core nlohmann_json::nlohmann_json)
