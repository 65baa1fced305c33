# Skeletons: 200 animated skeletons (20 bones, 15 region attachments each) posed and drawn,
# against the same attachments drawn as plain sprites at the same transforms.
kiln_bench(bench_skeleton SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeleton_bench.cpp DEPS kiln_anim kiln_render)
