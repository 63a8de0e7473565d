// Takes the README's screenshots from the real game: the title, a level in play and the end screen, while replaying the winning input.
// Usage: readme_shots <output folder>
#include <cstdio>
#include <string>

#include "harness.h"
#include "image_files.h"
#include "winning_script.h"

namespace {

// Copies the surface one pixel at a time through harness::pixel and sets alpha to 255, so the
// picture is opaque whatever the screen format holds. Returns write_png's result, which the caller
// counts.
bool save_png(SDL_Surface* screen, const std::string& path)
{
    gen::rgba_image image(screen->w, screen->h);
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const harness::rgb c = harness::pixel(screen, x, y);
            image.set(x, y, {c.r, c.g, c.b, 255});
        }
    return gen::write_png(path, image);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: readme_shots <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    const winning_script script = load_winning_script();

    // The maze of the last level, a little over halfway through it.
    int before_last = 0;
    for (int level = 0; level < 9; ++level)
        before_last += script.frames_per_level[level];
    const int maze_frame = before_last + script.frames_per_level[9] * 3 / 5;
    const int end_pass = script.total_frames + 5;

    harness::reset();
    queue_winning_script(script, script.total_frames);
    harness::queue(end_pass, harness::mouse_down(SDL_BUTTON_LEFT));
    int saved = 0;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        const char* name = flip == 0                ? "title.png"
                           : flip == maze_frame + 1 ? "play.png"
                           : flip == end_pass - 1   ? "end.png"
                                                    : nullptr;
        if (name == nullptr)
            return;
        if (save_png(screen, out + "/" + name))
            ++saved;
        else
            std::fprintf(stderr, "readme_shots: cannot write %s/%s\n", out.c_str(), name);
    });
    const int status = harness::run_game();
    if (status != 0 || saved != 3) {
        std::fprintf(stderr, "readme_shots: the game exited with %d, %d of 3 pictures saved\n", status, saved);
        return 1;
    }
    std::printf("readme_shots: title.png, play.png and end.png in %s\n", out.c_str());
    return 0;
}
