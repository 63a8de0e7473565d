# How the tests run when the programs built run under an emulator (CMAKE_CROSSCOMPILING_EMULATOR): one factor for every time limit, and the emulator's command line for the tests that start programs themselves.
#
# ORBIDUO_TIME_SCALE stretches every time limit of the tests by one whole
# factor: ctest's TIMEOUT of each test and the limits the test programs and
# scripts keep themselves (the test programs are built with it, the scripts
# read it from their environment). It is 1 in a native build; under qemu-user
# the game's code runs many times slower (the music generator took 2.2 s
# natively and 1 to 2.5 minutes under qemu-s390x on a busy machine), so a
# build with an emulator takes 20 unless told otherwise. No limit is set
# anywhere else for emulation: a native limit holds as it is.
# ORBIDUO_EMULATOR is the emulator's command line as shell words, empty in a
# native build: what a test puts before a program of the build it starts.

if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(ORBIDUO_TIME_SCALE 20 CACHE STRING "The factor for every time limit of the tests (1 natively)")
else()
  set(ORBIDUO_TIME_SCALE 1 CACHE STRING "The factor for every time limit of the tests (1 natively)")
endif()
if(NOT ORBIDUO_TIME_SCALE MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "ORBIDUO_TIME_SCALE must be a whole number from 1 up, not '${ORBIDUO_TIME_SCALE}'")
endif()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " ORBIDUO_EMULATOR)

# <variable> = <seconds> stretched by the factor.
function(orbiduo_time_limit variable seconds)
  math(EXPR scaled "${seconds} * ${ORBIDUO_TIME_SCALE}")
  set(${variable} ${scaled} PARENT_SCOPE)
endfunction()

# Stretches the TIMEOUT of every test added so far in the calling folder by
# the factor, and gives each the factor and the emulator in its environment.
# Called once at the end of each folder that adds tests with add_test.
function(orbiduo_scale_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT limit)
    if(limit)
      orbiduo_time_limit(limit ${limit})
      set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "ORBIDUO_TIME_SCALE=${ORBIDUO_TIME_SCALE}" "ORBIDUO_EMULATOR=${ORBIDUO_EMULATOR}")
  endforeach()
endfunction()
