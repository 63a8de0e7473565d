// A libFuzzer harness of the game's own loading of one kind of data file, with SDL on its dummy drivers: a picture as ball.bmp or as a JPEG file, the two fonts, or the music.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

#include "files/music.h"
#include "screens/screens.h"
#include "shared/draw.h"
#include "shared/globals.h"

// Which path the harness takes, by the build: bmp, jpeg, font or music.
#ifndef FUZZ_KIND
#error "FUZZ_KIND names the kind of data file"
#endif
#define TEXT_OF(x) #x
#define KIND_TEXT(x) TEXT_OF(x)

namespace {

const std::string KIND = KIND_TEXT(FUZZ_KIND);

// The harness's own folder, removed when it exits (libFuzzer runs a child
// harness for each job of a long run).
std::string folder;
void remove_folder() { std::filesystem::remove_all(folder); }

void write_file(const char* name, const std::uint8_t* data, std::size_t size)
{
    FILE* out = std::fopen(name, "wb");
    if (out == nullptr || (size > 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
        std::perror(name);
        std::abort();
    }
}

// Everything the music's loader hands the mixer, read through to its end as
// the mixer reads it while the music plays.
void read_music_through()
{
    SDL_RWops* plain = open_music_file("music.wav");
    if (plain == nullptr)
        return;
    std::vector<unsigned char> piece(64 * 1024);
    while (SDL_RWread(plain, piece.data(), 1, static_cast<int>(piece.size())) > 0) {
    }
    SDL_RWclose(plain);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The files are written into a folder of their own, which the game reads
    // as its working directory.
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/orbiduo-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) {
        std::perror(folder.c_str());
        std::abort();
    }
    std::atexit(remove_folder);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) != 0 || TTF_Init() != 0 ||
        (screen = SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN)) == nullptr) {
        std::fprintf(stderr, "fuzz: SDL does not start: %s\n", SDL_GetError());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (KIND == "bmp" || KIND == "jpeg") {
        const char* name = KIND == "bmp" ? "ball.bmp" : "wall.jpg";
        write_file(name, data, size);
        SDL_FreeSurface(load_image(name));
    } else if (KIND == "font") {
        // Both fonts, at the sizes the game opens them, each drawing a line.
        write_file("CRACKMAN.ttf", data, size);
        write_file("b.ttf", data, size);
        const fonts_and_colors look = open_fonts_and_colors();
        apply_centered_text(look.font, "ORBIDUO", look.textcolor, 50);
        apply_centered_text(look.font2, "level score : -999", look.textcolor, 25);
        TTF_CloseFont(look.font);
        TTF_CloseFont(look.font2);
    } else if (KIND == "music") {
        write_file("music.wav", data, size);
        Mix_FreeMusic(load_music("music.wav"));
        read_music_through();
    }
    return 0;
}
