// Opening a font file: read whole, opened at the size the game draws it, and refused when drawing with it would cost too much.
#include "files/font_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "files/data_file.h"
#include "platform/report.h"

namespace {

constexpr char FIRST_PRINTABLE = ' ';
constexpr char LAST_PRINTABLE = '~';

// "" when a WOFF or WOFF2 font unpacks to no more than the game reads (what
// the header says it unpacks to is what FreeType makes room for), otherwise
// why not. Any other font is "".
std::string packed_fault(SDL_RWops* bytes)
{
    unsigned char head[20];
    if (read_at(bytes, 0, head, sizeof head) < sizeof head || head[0] != 'w' || head[1] != 'O' || head[2] != 'F' ||
        (head[3] != 'F' && head[3] != '2'))
        return "";
    const Uint32 unpacked = be32(head + 16);
    if (unpacked <= static_cast<Uint32>(FONT_FILE_LIMIT_MB) << 20)
        return "";
    return "it unpacks to " + std::to_string((unpacked + (1u << 20) - 1) >> 20) + " MB, more than the " +
           std::to_string(FONT_FILE_LIMIT_MB) + " MB the game reads";
}

// A letter as a warning names it.
std::string letter(char c) { return c == ' ' ? "a space" : std::string("'") + c + "'"; }

// "" when the letters the game draws, at the font's size, stay within
// GLYPH_SIDE_LIMIT (two letters side by side, spacing and kerning included,
// within twice that), otherwise why not. SDL_ttf measures them as it will
// draw them: its metrics are the boxes it makes pictures of.
std::string drawing_fault(TTF_Font* font, int points)
{
    const std::string at = "at " + std::to_string(points) + " points ";
    const std::string limit = std::to_string(GLYPH_SIDE_LIMIT);
    if (TTF_FontHeight(font) > GLYPH_SIDE_LIMIT)
        return at + "its lines are " + std::to_string(TTF_FontHeight(font)) + " pixels tall, more than the " +
               limit + " the game takes";
    for (char c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c) {
        int min_x, max_x, min_y, max_y, advance;
        if (TTF_GlyphMetrics(font, static_cast<Uint16>(c), &min_x, &max_x, &min_y, &max_y, &advance) != 0)
            continue;  // drawn as nothing
        const int width = std::max(max_x - min_x, std::abs(advance)), height = max_y - min_y;
        if (width > GLYPH_SIDE_LIMIT || height > GLYPH_SIDE_LIMIT)
            return at + "its " + letter(c) + " is " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, more than the " + limit + "x" + limit + " the game takes";
    }
    // Kerning can move a letter any distance from the one before.
    char pair[3] = {0, 0, 0};
    for (pair[0] = FIRST_PRINTABLE; pair[0] <= LAST_PRINTABLE; ++pair[0])
        for (pair[1] = FIRST_PRINTABLE; pair[1] <= LAST_PRINTABLE; ++pair[1]) {
            int width = 0, height = 0;
            if (TTF_SizeUTF8(font, pair, &width, &height) == 0 && width > 2 * GLYPH_SIDE_LIMIT)
                return at + letter(pair[0]) + " followed by " + letter(pair[1]) + " is " + std::to_string(width) +
                       " pixels wide, more than the " + std::to_string(2 * GLYPH_SIDE_LIMIT) +
                       " the game takes for two letters";
        }
    return "";
}

// Whether text in the font leaves any pixel: a font file cut short can open
// and still draw every glyph blank.
bool draws_something(TTF_Font* font)
{
    SDL_Surface* probe = TTF_RenderText_Solid(font, "0", SDL_Color{255, 255, 255, 0});
    if (probe == nullptr)
        return false;
    bool inked = false;
    SDL_LockSurface(probe);
    for (int y = 0; y < probe->h && !inked; ++y) {
        const Uint8* row = static_cast<const Uint8*>(probe->pixels) + y * probe->pitch;
        for (int x = 0; x < probe->w && !inked; ++x)
            inked = row[x] != 0;  // index 0 is the solid renderer's background
    }
    SDL_UnlockSurface(probe);
    SDL_FreeSurface(probe);
    return inked;
}

}  // namespace

TTF_Font* open_font_warned(const char* filename, int points)
{
    SDL_RWops* bytes = read_data_file(filename, data_kind::font, static_cast<Sint64>(FONT_FILE_LIMIT_MB) << 20);
    if (bytes == nullptr)
        return nullptr;
    const std::string packed = packed_fault(bytes);
    if (!packed.empty()) {
        warn_cannot_load(filename, packed.c_str());
        SDL_RWclose(bytes);
        return nullptr;
    }
    // The font reads its glyphs from the bytes as it needs them: it frees
    // them when it is closed, or at once when it cannot open.
    TTF_Font* font = TTF_OpenFontRW(bytes, 1, points);
    if (font == nullptr) {
        warn_cannot_load(filename, TTF_GetError());
        return nullptr;
    }
    std::string fault = drawing_fault(font, points);
    if (fault.empty() && !draws_something(font))
        fault = "its glyphs draw nothing";
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        TTF_CloseFont(font);
        font = nullptr;
    }
    return font;
}
