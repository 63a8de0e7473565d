# Installing the game into a fresh prefix, and starting the installed copy through its launcher and its menu entry.
add_test(NAME install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
# It costs 4.4 s.
set_tests_properties(install PROPERTIES LABELS quick)
orbiduo_script_time_limit(5 install)
