// Opening a font file: read whole, opened at the size the game draws it, and refused when drawing with it would cost too much.
#include "files/font_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "files/composite_glyphs.h"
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
    const bool woff2 = head[3] == '2';
    const Uint32 limit = static_cast<Uint32>(woff2 ? WOFF2_UNPACKED_LIMIT_MB : FONT_FILE_LIMIT_MB) << 20;
    if (unpacked <= limit)
        return "";
    return "it unpacks to " + megabytes(unpacked) + ", more than the " + std::to_string(limit >> 20) +
           (woff2 ? " MB FreeType unpacks a WOFF2 font to" : " MB the game reads");
}

// "" when every segment of a Type 1 font in a .pfb file lies within the
// file, otherwise why not; any other font is "". FreeType makes room for
// the length a segment's header claims before it reads the segment.
std::string segments_fault(SDL_RWops* bytes)
{
    const Sint64 size = size_of(bytes);
    unsigned char head[6];
    for (Sint64 at = 0; read_at(bytes, at, head, sizeof head) >= 2 && head[0] == 0x80; at += 6 + le32(head + 2)) {
        if (head[1] == 3)
            return "";  // the end of the file
        if (at + 6 > size)
            break;
        if (at + 6 + static_cast<Sint64>(le32(head + 2)) > size)
            return "its Type 1 segment at byte " + std::to_string(at) + " claims " +
                   std::to_string(le32(head + 2)) + " bytes, more than the file holds";
    }
    return "";
}

// A letter as a warning names it.
std::string letter(char c) { return c == ' ' ? "a space" : std::string("'") + c + "'"; }

// SDL_ttf 2.0 keeps its FreeType face first in its font: the face whose
// glyphs it loads, and whose kerning it applies between two letters.
FT_Face face_of(TTF_Font* font) { return *reinterpret_cast<FT_Face*>(font); }

// "" when the TrueType glyphs of printable ASCII are made of components
// nested and repeated within the bounds, otherwise why not.
std::string composite_fault(TTF_Font* font)
{
    composite_glyphs glyphs(face_of(font));
    for (char c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c) {
        const glyph_make made = glyphs.of(static_cast<FT_ULong>(c));
        if (made.depth > COMPOSITE_DEPTH_LIMIT)
            return "the glyph of " + letter(c) + " is made of components nested more than " +
                   std::to_string(COMPOSITE_DEPTH_LIMIT) + " deep";
        if (made.loads > COMPOSITE_LOADS_LIMIT)
            return "the glyph of " + letter(c) + " is made of more than " + std::to_string(COMPOSITE_LOADS_LIMIT) +
                   " glyphs";
    }
    return "";
}

// "" when no letter of a line starts left of where the line's first letter
// does, otherwise why the font is refused. SDL_ttf 2.0 makes the picture of
// a line as wide as its letters' boxes, but draws them from the first
// letter's place, and clips their rows, not their columns: a letter placed
// back (a negative advance or kerning) or whose box starts far left of its
// place is drawn before its row, and on the first row before the picture, in
// memory it does not own. Within any line, each letter must be placed no
// further back than the one before it, and its box start no further left.
std::string backward_fault(TTF_Font* font, const std::string& at)
{
    struct letter_metrics {
        bool drawn;
        int min_x, advance;
        FT_UInt index;
    };
    const FT_Face face = face_of(font);
    const bool kerning = FT_HAS_KERNING(face) && TTF_GetFontKerning(font) != 0;
    letter_metrics m[LAST_PRINTABLE - FIRST_PRINTABLE + 1];
    for (char c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c) {
        letter_metrics& l = m[c - FIRST_PRINTABLE];
        int max_x, min_y, max_y;
        l.drawn =
            TTF_GlyphMetrics(font, static_cast<Uint16>(c), &l.min_x, &max_x, &min_y, &max_y, &l.advance) == 0;
        l.index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    }
    for (char a = FIRST_PRINTABLE; a <= LAST_PRINTABLE; ++a)
        for (char b = FIRST_PRINTABLE; b <= LAST_PRINTABLE; ++b) {
            const letter_metrics &first = m[a - FIRST_PRINTABLE], &second = m[b - FIRST_PRINTABLE];
            if (!first.drawn || !second.drawn)
                continue;  // a line with a letter SDL_ttf cannot load is not drawn at all
            FT_Vector delta = {0, 0};
            if (kerning && first.index != 0 && second.index != 0)
                FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &delta);
            const long step = first.advance + (delta.x >> 6);
            if (step < 0 || step + second.min_x < 0)
                return at + letter(b) + " after " + letter(a) +
                       " would be drawn left of where the line starts, outside the picture SDL_ttf makes of it";
        }
    return "";
}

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
    return backward_fault(font, at);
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

// What checking the font's glyphs finds: drawing_fault, or that they draw
// nothing.
std::string glyphs_fault(TTF_Font* font, int points)
{
    const std::string fault = drawing_fault(font, points);
    return fault.empty() && !draws_something(font) ? "its glyphs draw nothing" : fault;
}

#if defined(__EMSCRIPTEN__)
// A web page starts no process: there the glyphs are checked in the game
// itself, without a bound on FreeType's time. The web build's fonts are the
// ones packed with it.
std::string checked_in_a_child(TTF_Font* font, int points) { return glyphs_fault(font, points); }
#else
// The child's status when FreeType made it fault, which its own handler turns
// into an exit: a sanitizer or a fuzzer in the process would otherwise
// report the fault as the game's.
constexpr int FAULTED = 71;

extern "C" void on_fault(int) { _exit(FAULTED); }

// Sets up the child that loads the glyphs: its processor time bounded, and a
// fault (a stack that FreeType's recursion overflowed) ending it at once.
void bound_the_child()
{
    const rlimit cpu = {FONT_LOAD_CPU_LIMIT_S, FONT_LOAD_CPU_LIMIT_S};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit no_core = {0, 0};  // nothing written into the game's folder
    setrlimit(RLIMIT_CORE, &no_core);
    // A signal that asks the game to end ends the child as it is: the
    // game's own handling of it (closing the window, the sound) is the
    // parent's.
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        signal(s, SIG_DFL);
    signal(SIGXCPU, SIG_DFL);
    static char fault_stack[64 * 1024];
    stack_t alternate = {};
    alternate.ss_sp = fault_stack;
    alternate.ss_size = sizeof fault_stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction fault = {};
    fault.sa_handler = on_fault;
    fault.sa_flags = SA_ONSTACK;
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(s, &fault, nullptr);
}

// What checking the font's glyphs found: drawing_fault, or that they draw
// nothing. FreeType bounds how long a TrueType glyph's program runs, but not
// how much work a CFF or Type 1 glyph's subroutines make (calls within its
// fixed nesting limit may each call again, many times over), and takes no
// such limit from an application: the glyphs are loaded first in a child
// process, bounded in processor time, whose verdict comes back through a
// pipe. A child that FreeType kept busy past the bound, or made fault,
// leaves the font refused, and the game loads no glyph of it.
std::string checked_in_a_child(TTF_Font* font, int points)
{
    const std::string at = "at " + std::to_string(points) + " points ";
    // Closed on exec, so that no program started meanwhile holds it open.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::string("its glyphs cannot be checked: ") + std::strerror(errno);
    const pid_t child = fork();
    if (child < 0) {
        const int why = errno;
        close(ends[0]);
        close(ends[1]);
        return std::string("its glyphs cannot be checked: ") + std::strerror(why);
    }
    if (child == 0) {
        close(ends[0]);
        bound_the_child();
        const std::string fault = glyphs_fault(font, points);
        const std::string verdict = fault.empty() ? std::string("ok") : fault;
        (void)!write(ends[1], verdict.data(), verdict.size());
        _exit(0);
    }
    close(ends[1]);
    std::string verdict;
    char piece[512];
    for (;;) {
        const ssize_t n = read(ends[0], piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        verdict.append(piece, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !verdict.empty())
        return verdict == "ok" ? "" : verdict;
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
        return at + "loading its glyphs keeps FreeType busy for more than the " +
               std::to_string(FONT_LOAD_CPU_LIMIT_S) + " s of processor time the game gives a font";
    return at + "FreeType fails while loading its glyphs";
}
#endif

}  // namespace

TTF_Font* open_font_warned(const char* filename, int points)
{
    SDL_RWops* bytes = read_data_file(filename, data_kind::font, static_cast<Sint64>(FONT_FILE_LIMIT_MB) << 20);
    if (bytes == nullptr)
        return nullptr;
    std::string layout = packed_fault(bytes);
    if (layout.empty())
        layout = segments_fault(bytes);
    if (!layout.empty()) {
        warn_cannot_load(filename, layout.c_str());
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
    std::string fault = composite_fault(font);
    if (fault.empty())
        fault = checked_in_a_child(font, points);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        TTF_CloseFont(font);
        font = nullptr;
    }
    return font;
}
