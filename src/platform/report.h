// The game's one-line messages on stderr: a data file left out, or why it cannot go on.
#pragma once

// Opens /dev/null on each of the standard streams (descriptors 0 to 2) that
// is not open, as when a launcher closed them: the next file opened would
// take the descriptor's place, and messages for stderr would be written into
// it. Called first, before anything is opened.
void keep_standard_streams_open();

// "orbiduo: warning: cannot load FILE, going on without it: REASON"
void warn_cannot_load(const char* filename, const char* reason);
// "orbiduo: warning: TEXT"
void warn(const char* text, const char* reason);
// "orbiduo: TEXT", for a fault that ends the game.
void report_fatal(const char* text, const char* reason);
