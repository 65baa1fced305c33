# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/core
# Build directory: /work/wt/lead/build-rel/engine/core
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
