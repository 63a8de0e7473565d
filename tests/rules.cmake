# The game's rules that need no window: the level catalogue, the collision tests, the ball, and the solver that proves every level winnable.
orbiduo_gtest(levels_test SOURCES levels_test.cpp LIBS orbiduo_core)
orbiduo_gtest(collision_test SOURCES collision_test.cpp LIBS orbiduo_core)
orbiduo_gtest(ball_test SOURCES ball_test.cpp LIBS orbiduo_core)
if(TARGET orbiduo_solver)
  # Solving level five costs 87 s under the sanitizers (5 s in a plain build).
  orbiduo_gtest(solver_test SOURCES solver_test.cpp LIBS orbiduo_solver COST 87)
  # The whole game's search takes minutes under the sanitizers (where the
  # build makes the script with a plain copy of the solver), so it runs in
  # plain builds only.
  if(NOT ORBIDUO_SANITIZE)
    # Its slowest case costs 12 s.
    orbiduo_gtest(solver_game_test SOURCES solver_game_test.cpp LIBS orbiduo_solver COST 12)
    # It compares the build's script and table with what it solves.
    add_dependencies(solver_game_test orbiduo_winning_script)
    target_compile_definitions(solver_game_test PRIVATE ORBIDUO_WINNING_SCRIPT="${ORBIDUO_WINNING_SCRIPT}"
                               ORBIDUO_SOLVER_TABLE="${ORBIDUO_SOLVER_TABLE}")
  endif()
endif()
