# CMake generated Testfile for 
# Source directory: /work/wt/lead/engine/audio
# Build directory: /work/wt/lead/build-rel/engine/audio
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
