# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/routine
# Build directory: /work/wt/lead/build-rel/engine/routine
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
