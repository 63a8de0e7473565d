# Tests that run the built game as a program: without a display, in a real X server, and on Wayland under weston, driven by xdotool.
add_test(NAME no_display COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/no_display.sh ${ORBIDUO_GAME_DIR})
set_tests_properties(no_display PROPERTIES LABELS headless)
add_test(NAME xvfb_title_end COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/title_end.sh ${ORBIDUO_GAME_DIR})
add_test(NAME xvfb_play COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/play.sh ${ORBIDUO_GAME_DIR})
add_test(NAME xvfb_lost_release COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/lost_release.sh ${ORBIDUO_GAME_DIR})
set(player_view_tests xvfb_title_end xvfb_play xvfb_lost_release)
# Wayland's messages travel in the byte order of the machines at both ends,
# which must be the same: a big-endian game under an emulator cannot talk to
# the build machine's weston, so there Wayland is not tried.
if(NOT (CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN"))
  add_test(NAME xvfb_weston_play COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/play.sh --wayland ${ORBIDUO_GAME_DIR})
  list(APPEND player_view_tests xvfb_weston_play)
  orbiduo_script_time_limit(8 xvfb_weston_play)
endif()
# Each keeps its screenshots and the game's stderr in a folder of its own in
# the build tree, made anew by every run, for a look after a failure.
foreach(test ${player_view_tests})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT SHOTS_DIR=${CMAKE_CURRENT_BINARY_DIR}/shots/${test})
endforeach()
# Their costs in seconds on a quiet machine, the slower build's.
orbiduo_script_time_limit(6 no_display)
orbiduo_script_time_limit(3 xvfb_title_end)
orbiduo_script_time_limit(8 xvfb_play)
orbiduo_script_time_limit(35 xvfb_lost_release)
