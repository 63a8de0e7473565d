// The game's one-line messages on stderr: a data file left out, or why it cannot go on.
#pragma once

// "orbiduo: warning: cannot load FILE, going on without it: REASON"
void warn_cannot_load(const char* filename, const char* reason);
// "orbiduo: warning: TEXT"
void warn(const char* text, const char* reason);
// "orbiduo: TEXT", for a fault that ends the game.
void report_fatal(const char* text, const char* reason);
