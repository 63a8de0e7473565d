// What the game asks of SDL beyond its calls: nearest scaling, no decorations on Wayland, whether it looks for a session bus, and which events it queues.
#pragma once

// Before SDL_Init: nearest-pixel scaling, no window decorations on Wayland,
// and no search for a session bus where none can be found. Each is a
// setting the user's own environment overrides.
void ask_sdl_before_it_starts();

// Once the screen is set (setting the video mode resets what is queued):
// only key presses and releases, left presses and the quit request.
void queue_only_what_the_game_reads();
