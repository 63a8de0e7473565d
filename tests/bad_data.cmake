# Spoiled data files, no sound device, a flood of events and a held arrow, each run through the real entry function.
find_package(ZLIB REQUIRED)
# The spoiled files and the files made at test time, which the data files'
# tests use as well.
add_library(orbiduo_spoiled_files STATIC spoiled_file.cpp made_fonts.cpp made_jpeg.cpp)
target_link_libraries(orbiduo_spoiled_files PUBLIC orbiduo_core GTest::gtest ZLIB::ZLIB)
target_compile_definitions(orbiduo_spoiled_files PRIVATE ORBIDUO_GAME_DIR="${ORBIDUO_GAME_DIR}")
# Each case has a watchdog of its own, well within this limit.
orbiduo_gtest(bad_data_test SOURCES bad_data_test.cpp bad_data_faults_test.cpp bad_data_run.cpp
  LIBS orbiduo_harness orbiduo_spoiled_files COST 15)
# The test that starts the built game itself starts it through the emulator
# of a cross build (shell words; none in a native build).
target_compile_definitions(bad_data_test PRIVATE ORBIDUO_EMULATOR="${ORBIDUO_EMULATOR}")

# The files that made the libraries read memory they had not written, as
# valgrind sees it: a CMYK picture (blended with what lay under it) and a
# "fmt " chunk too short for the mixer. Valgrind runs programs of its own
# machine's instruction set only.
find_program(VALGRIND valgrind)
if(VALGRIND AND NOT ORBIDUO_SANITIZE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME bad_data_valgrind COMMAND ${VALGRIND} --error-exitcode=3 --track-origins=yes
           --suppressions=${CMAKE_CURRENT_SOURCE_DIR}/valgrind.supp $<TARGET_FILE:bad_data_test>
           "--gtest_filter=*CMYK_JPEG:*fmt_chunk_of_4_bytes")
  # It costs about 10 s.
  orbiduo_time_limit(valgrind_limit 10)
  set_tests_properties(bad_data_valgrind PROPERTIES ENVIRONMENT "${ORBIDUO_TEST_ENV}" TIMEOUT ${valgrind_limit}
                       LABELS no-sanitize)
endif()
