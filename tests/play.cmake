# The play loop's tests: its rules without a window, and whole games through the real entry function.
orbiduo_gtest(play_rules_test SOURCES play_rules_test.cpp LIBS orbiduo_core)

# The whole game replayed with the solver's winning input.
# The build makes the script with orbiduo-solve (target orbiduo_winning_script).
if(TARGET orbiduo_solver AND TARGET orbiduo_winning_script)
  orbiduo_gtest(replay_test SOURCES replay_test.cpp LIBS orbiduo_harness orbiduo_solver)
  target_compile_definitions(replay_test PRIVATE ORBIDUO_WINNING_SCRIPT="${ORBIDUO_WINNING_SCRIPT}")
  add_dependencies(replay_test orbiduo_winning_script)
endif()
