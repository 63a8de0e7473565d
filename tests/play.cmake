# The play loop's tests: its rules without a window, and whole games through the real entry function.
orbiduo_gtest(play_rules_test SOURCES play_rules_test.cpp LIBS orbiduo_core)

# The whole game replayed with the solver's winning input.
# The build makes the script with orbiduo-solve (target orbiduo_winning_script).
if(TARGET orbiduo_solver AND TARGET orbiduo_winning_script)
  add_library(orbiduo_replay STATIC harness/winning_script.cpp)
  target_link_libraries(orbiduo_replay PUBLIC orbiduo_harness orbiduo_solver)
  target_compile_definitions(orbiduo_replay PUBLIC ORBIDUO_WINNING_SCRIPT="${ORBIDUO_WINNING_SCRIPT}")
  add_dependencies(orbiduo_replay orbiduo_winning_script)

  # Its slowest case, the whole game replayed, costs 14 s.
  orbiduo_gtest(replay_test SOURCES replay_test.cpp LIBS orbiduo_replay COST 14)

  # The long game for leak and memory checks: all ten levels and 10,000
  # end-screen passes; a shorter game under the sanitizers' leak checker and
  # under valgrind, whose own bookkeeping (AddressSanitizer's quarantine of
  # freed memory, valgrind's shadow memory) makes resident memory grow, so
  # there only the leak checkers judge.
  add_executable(long_run long_run.cpp)
  target_link_libraries(long_run PRIVATE orbiduo_replay)
  add_dependencies(long_run orbiduo_data)
  if(ORBIDUO_SANITIZE)
    add_test(NAME long_run COMMAND long_run 2 1000 0)
  else()
    add_test(NAME long_run COMMAND long_run 10 10000)
    find_program(VALGRIND valgrind)
    # Valgrind runs programs of its own machine's instruction set only: a
    # program that runs under an emulator is left to the sanitizers.
    if(VALGRIND AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
      add_test(NAME long_run_valgrind COMMAND ${VALGRIND} --error-exitcode=3 --leak-check=full
               --errors-for-leak-kinds=definite --suppressions=${CMAKE_CURRENT_SOURCE_DIR}/valgrind.supp
               $<TARGET_FILE:long_run> 1 200 0)
      # It costs 21 s.
      orbiduo_time_limit(valgrind_limit 21)
      set_tests_properties(long_run_valgrind PROPERTIES ENVIRONMENT "${ORBIDUO_TEST_ENV}"
                           TIMEOUT ${valgrind_limit} LABELS no-sanitize)
    endif()
  endif()
  # The long game costs 33 s, the short one under the sanitizers 5 s.
  orbiduo_time_limit(long_run_limit 33)
  set_tests_properties(long_run PROPERTIES ENVIRONMENT "${ORBIDUO_TEST_ENV}" TIMEOUT ${long_run_limit} LABELS headless)

  # The README's screenshots, taken from a replayed game (scripts/screenshots.sh).
  add_executable(readme_shots readme_shots.cpp)
  target_link_libraries(readme_shots PRIVATE orbiduo_replay orbiduo_artwork)
  add_dependencies(readme_shots orbiduo_data)
endif()
