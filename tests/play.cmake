# The play loop's tests: its rules without a window, and whole games through the real entry function.
orbiduo_gtest(play_rules_test SOURCES play_rules_test.cpp LIBS orbiduo_core)
