# The harness that runs the real game with scripted input and a virtual clock, and the screen tests built on it.
add_library(orbiduo_harness STATIC harness/harness.cpp)
target_link_libraries(orbiduo_harness PUBLIC orbiduo_core)
target_include_directories(orbiduo_harness PUBLIC harness)
target_compile_definitions(orbiduo_harness PUBLIC ORBIDUO_GAME_DIR="${ORBIDUO_GAME_DIR}")
# Only the game's own calls are redirected; SDL's internal ones are not.
target_link_options(orbiduo_harness INTERFACE
  "LINKER:--wrap=SDL_PollEvent,--wrap=SDL_GetTicks,--wrap=SDL_Delay,--wrap=SDL_Flip"
  # Logged on their way through, to check the order of start-up and shutdown.
  "LINKER:--wrap=SDL_Init,--wrap=SDL_Quit,--wrap=SDL_SetVideoMode,--wrap=SDL_WM_SetCaption"
  "LINKER:--wrap=SDL_SetEventFilter"
  "LINKER:--wrap=SDL_FreeSurface,--wrap=Mix_OpenAudio,--wrap=Mix_CloseAudio"
  "LINKER:--wrap=Mix_PlayMusic,--wrap=Mix_HaltMusic,--wrap=Mix_FreeMusic"
  "LINKER:--wrap=TTF_Init,--wrap=TTF_Quit,--wrap=TTF_CloseFont"
  # The data files' loaders, each logged with the file it is given (the
  # guard's ways in and the music's plain view name the handles they hand
  # over); and the loaders that open a file by name and judge it by its
  # content, which the game must never call.
  "LINKER:--wrap=open_data_file,--wrap=read_data_file,--wrap=open_pcm_view"
  "LINKER:--wrap=IMG_LoadBMP_RW,--wrap=IMG_LoadJPG_RW"
  "LINKER:--wrap=TTF_OpenFontRW,--wrap=Mix_LoadMUSType_RW"
  "LINKER:--wrap=IMG_Load,--wrap=TTF_OpenFont,--wrap=Mix_LoadMUS")

orbiduo_gtest(screens_test SOURCES screens_test.cpp LIBS orbiduo_harness COST 2)
orbiduo_gtest(draw_test SOURCES draw_test.cpp LIBS orbiduo_harness COST 2)
