# Play frames whose still part is copied from a composed picture, against the same frames drawn piece by piece.
orbiduo_gtest(still_picture_test SOURCES still_picture_test.cpp LIBS orbiduo_replay orbiduo_artwork COST 15)
# The entry function's call of draw_play_screen goes through the test, which
# draws the same frame piece by piece beside it; the game's own
# SDL_CreateRGBSurface calls are counted, as it makes surfaces only to compose.
target_link_options(still_picture_test PRIVATE
  "LINKER:--wrap=_Z16draw_play_screenR10play_stateRK16fonts_and_colors,--wrap=SDL_CreateRGBSurface")
# A fixture is written with the JPEG library itself (which SDL_image's
# development package brings).
find_package(JPEG REQUIRED)
target_link_libraries(still_picture_test PRIVATE JPEG::JPEG)
