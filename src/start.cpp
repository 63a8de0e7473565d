// The ordinary main, for platforms where SDL brings no start-up code that calls SDL_main.
#include "main.h"

int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
