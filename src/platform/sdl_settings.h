// What the game asks of SDL beyond its calls: nearest scaling, no decorations on Wayland, X11 where it is offered, whether it looks for a session bus, and which events it queues.
#pragma once

// Before SDL_Init: nearest-pixel scaling, no window decorations on Wayland,
// no search for a session bus where none can be found, and X11 (then
// Wayland) where an X display is named. Each is a setting the user's own
// environment overrides.
void ask_sdl_before_it_starts();

// Whether the user named SDL's video driver (SDL_VIDEODRIVER), rather than
// leaving the choice to SDL and the game.
bool user_named_video_driver();

// Once the screen is set (setting the video mode resets what is queued):
// only key presses and releases, left presses and the quit request; an
// expose goes to the presenter instead.
void queue_only_what_the_game_reads();
