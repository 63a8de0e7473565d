# Installing the game into a fresh prefix, and starting the installed copy through its launcher and its menu entry.
add_test(NAME install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(install PROPERTIES LABELS quick TIMEOUT 120)
