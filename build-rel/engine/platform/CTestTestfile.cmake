# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/platform
# Build directory: /work/wt/lead/build-rel/engine/platform
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
