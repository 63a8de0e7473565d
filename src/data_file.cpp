// The one way in for the files the game reads from outside: regular files only, of the kind their name says.
#include "data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "report.h"

namespace {

// The first bytes of the formats a data file might hold, '?' standing for any
// byte. The libraries judge a file by such bytes, whatever its name: SDL_image
// runs the first of its loaders that claims them (and its XPM, GIF, PNG and
// XCF loaders crash or loop for ever on small corrupt files), so a picture
// goes only to the one loader of its kind. The other formats are here only to
// say what a refused file is.
struct signature {
    const char* bytes;
    std::size_t size;
    const char* what;
    int kind;  // the data_kind these bytes make a file of, or -1
};

constexpr int BMP = static_cast<int>(data_kind::bmp_picture);
constexpr int JPEG = static_cast<int>(data_kind::jpeg_picture);
constexpr int FONT = static_cast<int>(data_kind::font);
constexpr int WAV = static_cast<int>(data_kind::wav_music);

constexpr signature SIGNATURES[] = {
    {"BM", 2, "a BMP picture", BMP},
    {"\xFF\xD8\xFF", 3, "a JPEG picture", JPEG},
    {"\0\1\0\0", 4, "a TrueType font", FONT},
    {"true", 4, "a TrueType font", FONT},
    {"OTTO", 4, "an OpenType font", FONT},
    {"ttcf", 4, "a TrueType font collection", FONT},
    {"RIFF????WAVE", 12, "a WAV file", WAV},
    {"\x89PNG\r\n\x1A\n", 8, "a PNG picture", -1},
    {"GIF8", 4, "a GIF picture", -1},
    {"/* XPM */", 9, "an XPM picture", -1},
    {"gimp xcf", 8, "an XCF picture", -1},
    {"II*\0", 4, "a TIFF picture", -1},
    {"MM\0*", 4, "a TIFF picture", -1},
    {"RIFF????WEBP", 12, "a WEBP picture", -1},
    {"FORM????ILBM", 12, "an LBM picture", -1},
    {"FORM????PBM ", 12, "an LBM picture", -1},
    {"FORM????AIFF", 12, "an AIFF file", -1},
    {"\0\0\1\0", 4, "an ICO icon", -1},
    {"\0\0\2\0", 4, "a CUR cursor", -1},
    {"P7 332", 6, "an XV thumbnail", -1},
    {"wOFF", 4, "a WOFF font", -1},
    {"wOF2", 4, "a WOFF2 font", -1},
    {"OggS", 4, "an Ogg file", -1},
    {"fLaC", 4, "a FLAC file", -1},
    {"ID3", 3, "an MP3 file", -1},
    {"MThd", 4, "a MIDI file", -1},
    {"%PDF", 4, "a PDF document", -1},
    {"PK\3\4", 4, "a ZIP archive", -1},
    {"\x7F" "ELF", 4, "a program", -1},
};
constexpr std::size_t LONGEST = 12;

// What each data_kind is called in a warning.
constexpr const char* KIND_NAMES[] = {"a BMP picture", "a JPEG picture",
                                      "a TrueType or OpenType font", "a WAV file"};

bool matches(const signature& s, const unsigned char* head, std::size_t got)
{
    if (got < s.size)
        return false;
    for (std::size_t i = 0; i < s.size; ++i)
        if (s.bytes[i] != '?' && static_cast<unsigned char>(s.bytes[i]) != head[i])
            return false;
    return true;
}

// "" when the first bytes are of the kind, otherwise why the file is refused.
std::string content_fault(data_kind kind, const unsigned char* head, std::size_t got)
{
    const char* const want = KIND_NAMES[static_cast<int>(kind)];
    if (got == 0)
        return "it is empty";
    for (const signature& s : SIGNATURES)
        if (matches(s, head, got))
            return s.kind == static_cast<int>(kind) ? ""
                                                     : std::string("it is ") + s.what + ", not " + want;
    return std::string("it is not ") + want;
}

// What a file that is not a regular one is, for the warning.
const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISFIFO(mode))
        return "it is a named pipe";
    if (S_ISCHR(mode))
        return "it is a character device";
    if (S_ISBLK(mode))
        return "it is a block device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

// The open file, or -1 after a warning. A named pipe would block open() until
// a writer came, and a device could be read for ever, so only a regular file
// is kept; O_NONBLOCK does nothing to the reads of a regular file.
int open_regular(const char* filename)
{
    const int fd = open(filename, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat about;
    if (fd < 0) {
        const int why = errno;
        // A socket cannot be opened at all; say what it is rather than why.
        if (stat(filename, &about) == 0 && !S_ISREG(about.st_mode))
            warn_cannot_load(filename, kind_of(about.st_mode));
        else
            warn_cannot_load(filename, std::strerror(why));
        return -1;
    }
    const char* fault = nullptr;
    if (fstat(fd, &about) != 0)
        fault = std::strerror(errno);
    else if (!S_ISREG(about.st_mode))
        fault = kind_of(about.st_mode);
    if (fault != nullptr) {
        warn_cannot_load(filename, fault);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::size_t read_at(SDL_RWops* file, long at, unsigned char* into, std::size_t size)
{
    std::size_t got = 0;
    if (SDL_RWseek(file, static_cast<int>(at), RW_SEEK_SET) == at) {
        int n;
        while (got < size && (n = SDL_RWread(file, into + got, 1, static_cast<int>(size - got))) > 0)
            got += static_cast<std::size_t>(n);
    }
    SDL_RWseek(file, 0, RW_SEEK_SET);
    return got;
}

extern "C" SDL_RWops* open_data_file(const char* filename, data_kind kind)
{
    const int fd = open_regular(filename);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        warn_cannot_load(filename, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFP(stream, 1);
    if (file == nullptr) {
        warn_cannot_load(filename, SDL_GetError());
        std::fclose(stream);
        return nullptr;
    }
    unsigned char head[LONGEST];
    const std::string fault = content_fault(kind, head, read_at(file, 0, head, sizeof head));
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        SDL_RWclose(file);
        return nullptr;
    }
    return file;
}
