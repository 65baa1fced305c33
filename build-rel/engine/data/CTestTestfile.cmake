# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/data
# Build directory: /work/wt/lead/build-rel/engine/data
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
