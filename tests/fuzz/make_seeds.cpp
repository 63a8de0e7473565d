// Makes the fuzzing harnesses' first corpus: small files of each kind from the game's own data and the bad-data tests' makers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SDL.h"

#include "made_fonts.h"
#include "made_jpeg.h"
#include "made_wav.h"
#include "spoiled_file.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const bytes& content)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// A copy of the good file name, spoiled as the bad-data tests spoil it.
void spoiled(const fs::path& folder, const char* name, spoil how)
{
    const fs::path file = folder / (std::string(name_of(how)) + fs::path(name).extension().string());
    fs::copy_file(good(name), file, fs::copy_options::overwrite_existing);
    apply(how, file);
}

// The first tenth of a second of the game's music: its 44-byte header with
// the lengths made to fit.
bytes short_music()
{
    bytes wav = read_file(good("music.wav"));
    wav.resize(44 + 2205 * 4);
    const auto put = [&wav](std::size_t at, Uint32 v) {
        for (int i = 0; i < 4; ++i)
            wav[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(4, static_cast<Uint32>(wav.size() - 8));
    put(40, static_cast<Uint32>(wav.size() - 44));
    return wav;
}

}  // namespace

// Usage: make_seeds FOLDER SMALL_FONT, where SMALL_FONT is the text face cut
// to the letters the game writes.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds FOLDER SMALL_FONT\n");
        return 2;
    }
    const fs::path root = argv[1];
    for (const char* kind : {"bmp", "jpeg", "font", "music"})
        fs::create_directories(root / kind);

    fs::copy_file(good("ball.bmp"), root / "bmp" / "ball.bmp", fs::copy_options::overwrite_existing);
    for (spoil how : {spoil::bmp_header_size, spoil::bmp_bad_depth, spoil::bmp_rle8, spoil::bmp_rle4})
        spoiled(root / "bmp", "ball.bmp", how);

    fs::copy_file(good("bg.jpg"), root / "jpeg" / "bg.jpg", fs::copy_options::overwrite_existing);
    write(root / "jpeg" / "baseline.jpg", make_jpeg({64, 48, {0x22, 0x11, 0x11}, false, one_sequential_scan(3)}));
    write(root / "jpeg" / "progressive.jpg",
          make_jpeg({64, 48, {0x11, 0x11, 0x11}, true, default_progression(3)}));
    write(root / "jpeg" / "cmyk.jpg",
          make_jpeg({32, 32, {0x11, 0x11, 0x11, 0x11}, false, one_sequential_scan(4)}));

    const bytes small = read_file(argv[2]);
    write(root / "font" / "small.ttf", small);
    write(root / "font" / "small.woff", woff_of(small));
    write(root / "font" / "small.woff2", woff2_of(small));
    write(root / "font" / "boxes.pfb", type1_pfb());
    write(root / "font" / "boxes.otf", cff_font({}));

    const bytes music = short_music();
    write(root / "music" / "short.wav", music);
    write(root / "music" / "24_bit_6_channels.wav", wide_wav(music, 3, 6, true));
    write(root / "music" / "32_bit.wav", wide_wav(music, 4, 2, false));
    return 0;
}
