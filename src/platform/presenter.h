// How the picture reaches the screen: the way chosen for this display, set up around SDL_SetVideoMode, and the one call that shows each frame.
#pragma once

#include "platform/presenter_choice.h"

// Once SDL_Init is done and before SDL_SetVideoMode: works out the way to
// present (choose_presenter) and asks SDL for what it needs.
presenter choose_how_to_present();

// Just after SDL_SetVideoMode: takes hold of SDL 2's window where the game
// scales the picture itself, or has the compositor scale a window of the
// picture's size. Where that cannot be had, SDL presents as it set out to.
void start_presenting();

// Shows the screen's picture: SDL_Flip, or the game's own scaling.
void show_picture();

// The window was drawn over (an expose): the next frame redraws all of it.
void picture_lost();
