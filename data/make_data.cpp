// Writes the game's pictures and music into a folder: make_data <folder>.
#include <cstdio>
#include <string>

#include "artwork.h"
#include "image_files.h"
#include "music_synth.h"
#include "tunes.h"
#include "wav_file.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    // Quality above 90 keeps full colour resolution, so thin walls and the
    // grid keep their colour at their edges.
    constexpr int JPEG_QUALITY = 92;
    bool ok = gen::write_bmp(dir + "ball.bmp", gen::make_ball());
    ok = gen::write_jpg(dir + "bg.jpg", gen::make_background(), JPEG_QUALITY) && ok;
    ok = gen::write_jpg(dir + "wall.jpg", gen::make_wall_texture(), JPEG_QUALITY) && ok;
    ok = gen::write_wav(dir + "music.wav", gen::play_music(), 2, gen::SAMPLE_RATE) && ok;
    ok = gen::write_wav(dir + "end.wav", gen::end_music(), 2, gen::SAMPLE_RATE) && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the data files into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
