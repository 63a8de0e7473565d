# The tests' time limits, each set by what its work costs and stretched by one factor where the programs run under an emulator, and the emulator's command line for the tests that start programs themselves.
#
# Every time limit of the tests comes from what the work costs: twenty times
# the seconds its slowest run takes on a quiet machine (in the slower of the
# plain and the sanitizer build), and never under a minute. Beside four busy
# loops per processor, with the tests themselves running in parallel, work
# takes up to about eight times as long.
#
# ORBIDUO_TIME_SCALE multiplies all of them, for a machine much slower than
# the one the costs were measured on: ctest's TIMEOUT of each test, and the
# limits the test programs (built with it) and scripts (given it in their
# environment) keep themselves. It is 1 in a native build; under qemu-user
# the game's code runs many times slower (docs/ports.md has the figures), so
# a build with an emulator takes 20 unless told otherwise. No limit is set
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

# Sets out to the limit in seconds for work that costs the given whole seconds.
function(orbiduo_time_limit out cost)
  math(EXPR limit "20 * ${cost}")
  if(limit LESS 60)
    set(limit 60)
  endif()
  math(EXPR limit "${limit} * ${ORBIDUO_TIME_SCALE}")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# Gives every test added so far in the calling folder the factor and the
# emulator in its environment. Called once at the end of each folder that adds
# tests with add_test.
function(orbiduo_tell_tests_the_emulator)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "ORBIDUO_TIME_SCALE=${ORBIDUO_TIME_SCALE}" "ORBIDUO_EMULATOR=${ORBIDUO_EMULATOR}")
  endforeach()
endfunction()
