# The scaling method the game asks of sdl12-compat, run through the real entry function.
orbiduo_gtest(scale_method_test SOURCES scale_method_test.cpp LIBS orbiduo_harness)
