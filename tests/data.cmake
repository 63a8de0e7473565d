# The seven data files the game opens: text that fits, music the mixer plays and loops, pictures that match the ball and keep text legible, made alike every time.
# Its slowest case, making the data files again, costs 4.6 s.
orbiduo_gtest(data_files_test SOURCES data_files_test.cpp LIBS orbiduo_core orbiduo_spoiled_files COST 5)
orbiduo_gtest(text_lines_test SOURCES text_lines_test.cpp LIBS orbiduo_core)
if(TARGET orbiduo_make_data)
  # The text face's maker as a shell command, each word quoted.
  set(make_text_font)
  foreach(word ${ORBIDUO_MAKE_TEXT_FONT})
    string(APPEND make_text_font "'${word}' ")
  endforeach()
  # The generator is the one built for the target, run through the emulator
  # in a cross build: the test then shows that it makes the same bytes as
  # the build machine's copy that made the game's files.
  target_compile_definitions(data_files_test PRIVATE ORBIDUO_EMULATOR="${ORBIDUO_EMULATOR}"
    ORBIDUO_MAKE_DATA="$<TARGET_FILE:orbiduo_make_data>"
    ORBIDUO_MAKE_TEXT_FONT="${make_text_font}" ORBIDUO_TEXT_FONT_LICENCE="${ORBIDUO_TEXT_FONT_LICENCE}")
  if(TARGET orbiduo_make_icon)
    list(JOIN ORBIDUO_ICON_SIZES "," icon_sizes)
    target_compile_definitions(data_files_test PRIVATE ORBIDUO_MAKE_ICON="$<TARGET_FILE:orbiduo_make_icon>"
      ORBIDUO_ICON_DIR="${ORBIDUO_ICON_DIR}" ORBIDUO_ICON_SIZES=${icon_sizes})
    add_dependencies(data_files_test orbiduo_icons)
  endif()
endif()
