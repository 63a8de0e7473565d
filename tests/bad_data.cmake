# Spoiled data files, no sound device, a flood of events and a held arrow, each run through the real entry function.
find_package(ZLIB REQUIRED)
orbiduo_gtest(bad_data_test SOURCES bad_data_test.cpp bad_data_faults_test.cpp bad_data_run.cpp
  spoiled_file.cpp made_fonts.cpp made_jpeg.cpp
  LIBS orbiduo_harness ZLIB::ZLIB)
