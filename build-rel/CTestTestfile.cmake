# CMake generated Testfile for 
# Source directory: /work/wt/lead
# Build directory: /work/wt/lead/build-rel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("engine/audio")
subdirs("engine/core")
subdirs("engine/data")
subdirs("engine/input")
subdirs("engine/platform")
subdirs("engine/render")
subdirs("engine/routine")
subdirs("engine/scene")
subdirs("core")
subdirs("app")
subdirs("bench")
