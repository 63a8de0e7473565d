# The level data pinned by what it produces: the solver's fewest frames and each level's first frame.
# orbiduo_replay (play.cmake, read after this file) is linked by name: CMake
# finds the target when it generates the build, and links the script with it.
# Its slowest case costs 4.6 s under the sanitizers.
orbiduo_gtest(level_pins_test SOURCES level_pins_test.cpp LIBS orbiduo_replay orbiduo_artwork COST 5)
