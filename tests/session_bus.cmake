# The session bus at start-up: looked for as before wherever one could be found, and not looked for by a doomed fork where none could.
orbiduo_gtest(session_bus_test SOURCES session_bus_test.cpp LIBS orbiduo_harness ${CMAKE_DL_LIBS})
