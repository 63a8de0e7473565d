# Spoiled data files, no sound device, a flood of events and a held arrow, each run through the real entry function.
find_package(ZLIB REQUIRED)
# The spoiled files and the files made at test time, which the data files'
# tests use as well.
add_library(orbiduo_spoiled_files STATIC spoiled_file.cpp made_fonts.cpp made_jpeg.cpp)
target_link_libraries(orbiduo_spoiled_files PUBLIC orbiduo_core GTest::gtest ZLIB::ZLIB)
target_compile_definitions(orbiduo_spoiled_files PRIVATE ORBIDUO_GAME_DIR="${ORBIDUO_GAME_DIR}")
orbiduo_gtest(bad_data_test SOURCES bad_data_test.cpp bad_data_faults_test.cpp bad_data_run.cpp
  LIBS orbiduo_harness orbiduo_spoiled_files)
