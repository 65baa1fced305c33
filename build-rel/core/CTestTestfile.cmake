# CMake generated Testfile for 
# Source directory: /work/wt/lead/core
# Build directory: /work/wt/lead/build-rel/core
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
