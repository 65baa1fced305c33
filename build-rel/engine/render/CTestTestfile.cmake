# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/render
# Build directory: /work/wt/lead/build-rel/engine/render
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
