# Saved-data store: the main-thread share of a save against a bare copy of the pairs, and the worker write against a bare crash-safe write.
kiln_bench(bench_saved_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/saved_data_save.cpp DEPS quorvik_core nlohmann_json::nlohmann_json)
