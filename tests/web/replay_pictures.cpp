// Replays scripted input on the harness's virtual clock and keeps the pictures of chosen flips, built alike for the desktop and for the web so that the browser tests can compare them byte for byte.
// Usage: replay_pictures winning|escape OUTPUT [GAME FOLDER]
//   winning  the solver's winning input, to the end screen
//   escape   a click on the title, Escape in the first frame of play, and a
//            click on the end screen
// The game runs in GAME FOLDER (the build's game folder by default; on the
// web the root of its file system, where its data lie), and the winning
// input is read from the build's script (on the web from /winning-script.txt,
// which the page writes in). On the desktop each picture is written as
// OUTPUT/<flip>.ppm from the screen surface, with the list of flips and what
// each shows in OUTPUT/flips.txt; on the web each is taken from the canvas the
// flip drew, by the page's Module.keepPicture(flip, what), and OUTPUT is not
// used. Any warning of the game's goes to stderr as always.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "harness.h"
#include "shared/globals.h"
#include "winning_script.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using flip_list = std::map<int, std::string>;

// The title, each third level in the middle of its play, two levels' wins
// (the next level placed and the new total), the frame that wins the last
// level, and the end screen. Play frame f is flip f + 1.
flip_list queue_winning_input(const winning_script& script)
{
    const int end_pass = script.total_frames + 5;
    queue_winning_script(script, script.total_frames);
    harness::queue(end_pass, harness::mouse_down(SDL_BUTTON_LEFT));

    flip_list keep = {{0, "the title"}};
    int first = 0;  // the level's first play frame
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const int frames = script.frames_per_level[level];
        if (level % 3 == 0)
            keep[first + frames / 2 + 1] = "level " + std::to_string(level) + " in play";
        if (level == 0 || level == 5)
            keep[first + frames] = "level " + std::to_string(level) + " won";
        first += frames;
    }
    keep[script.total_frames] = "the last level won";
    keep[end_pass - 1] = "the end screen";
    return keep;
}

// The title, Escape in the first frame of play (pass 1), then the end
// screen with nothing won.
flip_list queue_escape_input()
{
    harness::queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    harness::queue(1, harness::key_down(SDLK_ESCAPE));
    harness::queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    return {{0, "the title"}, {1, "level 0 at its start"}, {3, "the end screen after Escape"}};
}

#ifdef __EMSCRIPTEN__
const char GAME_FOLDER[] = "/";

bool keep_picture(int flip, SDL_Surface*, const std::string&, const std::string& what)
{
    EM_ASM({ Module.keepPicture($0, UTF8ToString($1)); }, flip, what.c_str());
    return true;
}

bool write_list(const flip_list&, const std::string&) { return true; }
#else
const char GAME_FOLDER[] = ORBIDUO_GAME_DIR;

bool keep_picture(int flip, SDL_Surface* screen, const std::string& out, const std::string&)
{
    std::FILE* file = std::fopen((out + "/" + std::to_string(flip) + ".ppm").c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", screen->w, screen->h);
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const harness::rgb c = harness::pixel(screen, x, y);
            const unsigned char bytes[3] = {c.r, c.g, c.b};
            std::fwrite(bytes, 1, 3, file);
        }
    return std::fclose(file) == 0;
}

bool write_list(const flip_list& keep, const std::string& out)
{
    std::FILE* list = std::fopen((out + "/flips.txt").c_str(), "w");
    if (list == nullptr)
        return false;
    for (const auto& [flip, what] : keep)
        std::fprintf(list, "%d %s\n", flip, what.c_str());
    return std::fclose(list) == 0;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    const bool winning = argc >= 3 && std::strcmp(argv[1], "winning") == 0;
    if (argc < 3 || argc > 4 || (!winning && std::strcmp(argv[1], "escape") != 0)) {
        std::fprintf(stderr, "usage: replay_pictures winning|escape OUTPUT [GAME FOLDER]\n");
        return 2;
    }
    const std::string out = argv[2];
    const char* folder = argc == 4 ? argv[3] : GAME_FOLDER;

#ifdef __EMSCRIPTEN__
    // The harness takes SDL's dummy drivers where none is named; the web
    // build has only the browser's.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    setenv("SDL_AUDIODRIVER", "emscripten", 1);
#endif
    harness::reset();
    const flip_list keep = winning ? queue_winning_input(load_winning_script()) : queue_escape_input();
    int kept = 0;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        const auto it = keep.find(flip);
        if (it == keep.end())
            return;
        if (keep_picture(flip, screen, out, it->second))
            ++kept;
        else
            std::fprintf(stderr, "replay_pictures: cannot keep the picture of flip %d in %s\n", flip, out.c_str());
    });
    const int status = harness::run_game(folder);
    const bool listed = write_list(keep, out);
    if (status != 0 || kept != static_cast<int>(keep.size()) || !listed) {
        std::fprintf(stderr, "replay_pictures: the game exited with %d, %d of %zu pictures kept\n", status, kept,
                     keep.size());
        return 1;
    }
    return 0;
}
