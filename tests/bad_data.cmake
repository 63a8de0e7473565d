# Spoiled data files, no sound device, a flood of events and a held arrow, each run through the real entry function.
# Each case has a watchdog of its own, well within this limit.
orbiduo_gtest(bad_data_test SOURCES bad_data_test.cpp spoiled_file.cpp LIBS orbiduo_harness COST 15)
