# The seven data files the game opens: text that fits, music the mixer plays and loops, pictures that match the ball and keep text legible, made alike every time.
orbiduo_gtest(data_files_test SOURCES data_files_test.cpp LIBS orbiduo_core orbiduo_spoiled_files)
orbiduo_gtest(text_lines_test SOURCES text_lines_test.cpp LIBS orbiduo_core)
if(TARGET orbiduo_make_data)
  # The text face's maker as a shell command, each word quoted.
  set(make_text_font)
  foreach(word ${ORBIDUO_MAKE_TEXT_FONT})
    string(APPEND make_text_font "'${word}' ")
  endforeach()
  target_compile_definitions(data_files_test PRIVATE ORBIDUO_MAKE_DATA="$<TARGET_FILE:orbiduo_make_data>"
    ORBIDUO_MAKE_TEXT_FONT="${make_text_font}" ORBIDUO_TEXT_FONT_LICENCE="${ORBIDUO_TEXT_FONT_LICENCE}")
endif()
