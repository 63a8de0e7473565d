# The seven data files the game opens: text that fits, music the mixer plays and loops, pictures that match the ball and keep text legible, made alike every time.
orbiduo_gtest(data_files_test SOURCES data_files_test.cpp LIBS orbiduo_core)
if(TARGET orbiduo_make_data)
  target_compile_definitions(data_files_test PRIVATE ORBIDUO_MAKE_DATA="$<TARGET_FILE:orbiduo_make_data>")
endif()
