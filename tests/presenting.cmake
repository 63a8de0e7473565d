# How the picture reaches a real X server: SDL's software renderer, with no OpenGL loaded, unless the user chose otherwise.
add_test(NAME xvfb_x11_presenting COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_presenting.sh ${ORBIDUO_GAME_DIR})
set_tests_properties(xvfb_x11_presenting PROPERTIES
  ENVIRONMENT SHOTS_DIR=${CMAKE_CURRENT_BINARY_DIR}/shots/xvfb_x11_presenting)
# It costs about 10 s, the slower build's.
orbiduo_script_time_limit(10 xvfb_x11_presenting)
