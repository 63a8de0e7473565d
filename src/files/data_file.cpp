// The one way in for the files the game reads from outside: regular files only, of the kind their name says.
// Offsets past 2 GB, also where a long is 32 bits wide.
#define _FILE_OFFSET_BITS 64

#include "files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/report.h"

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
    {"wOFF", 4, "a WOFF font", FONT},
    {"wOF2", 4, "a WOFF2 font", FONT},
    // A Type 1 font as a .pfb file (its first part, PostScript text, in a
    // segment of its own) or as plain text.
    {"\x80\x01????%!", 8, "a Type 1 font", FONT},
    {"%!PS-AdobeFont", 14, "a Type 1 font", FONT},
    {"%!FontType1", 11, "a Type 1 font", FONT},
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
    {"OggS", 4, "an Ogg file", -1},
    {"fLaC", 4, "a FLAC file", -1},
    {"ID3", 3, "an MP3 file", -1},
    {"MThd", 4, "a MIDI file", -1},
    {"%PDF", 4, "a PDF document", -1},
    {"PK\3\4", 4, "a ZIP archive", -1},
    {"\177ELF", 4, "a program", -1},
};
constexpr std::size_t LONGEST = 14;

// What each data_kind is called in a warning.
constexpr const char* KIND_NAMES[] = {"a BMP picture", "a JPEG picture",
                                      "a TrueType, OpenType, WOFF or Type 1 font", "a WAV file"};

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
            return s.kind == static_cast<int>(kind) ? "" : std::string("it is ") + s.what + ", not " + want;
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

// A data file open for reading. Libraries read it in small pieces (a font or
// a BMP picture a few bytes at a time), so their reads go through a buffer.
struct open_file {
    int fd;
    Sint64 size;           // when it was opened: no read goes past it
    Sint64 pos = 0;        // where the library reads next
    Sint64 buffer_at = 0;  // the offset of buffer[0] in the file
    std::size_t buffered = 0;
    read_watch* watch = nullptr;
    bool cut = false;  // by the watch: the library reads nothing more
    unsigned char buffer[64 * 1024];
};

// A data file read whole.
struct whole_file {
    std::vector<unsigned char> bytes;
    Sint64 pos = 0;
};

static_assert(sizeof(off_t) == 8, "the files are read at 64-bit offsets");

open_file* open_file_of(SDL_RWops* ops);
whole_file* whole_file_of(SDL_RWops* ops);

// Reads until size bytes are in or the file ends; -1 on a read error.
long long read_fully(int fd, Sint64 at, unsigned char* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, into + got, size - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

// As read_fully, but no further than the size the file had when it was
// opened: what a walk judged is all a library gets of a file that grew, and
// a file that shrank just ends sooner.
long long read_within(const open_file* f, Sint64 at, unsigned char* into, std::size_t size)
{
    if (at >= f->size)
        return 0;
    return read_fully(f->fd, at, into,
                      static_cast<std::size_t>(std::min<Sint64>(static_cast<Sint64>(size), f->size - at)));
}

int SDLCALL file_seek(SDL_RWops* ops, int offset, int whence)
{
    open_file* f = open_file_of(ops);
    return seek_within(f->pos, f->size, offset, whence);
}

int SDLCALL whole_seek(SDL_RWops* ops, int offset, int whence)
{
    whole_file* w = whole_file_of(ops);
    return seek_within(w->pos, static_cast<Sint64>(w->bytes.size()), offset, whence);
}

// Up to want bytes from where the library reads next, into into; false on a
// read error, with what came before it in got.
bool fill(open_file* f, unsigned char* into, std::size_t want, std::size_t& got)
{
    got = 0;
    while (got < want) {
        if (f->pos >= f->buffer_at && f->pos < f->buffer_at + static_cast<Sint64>(f->buffered)) {
            const std::size_t from = static_cast<std::size_t>(f->pos - f->buffer_at);
            const std::size_t n = std::min(want - got, f->buffered - from);
            std::memcpy(into + got, f->buffer + from, n);
            got += n;
            f->pos += static_cast<Sint64>(n);
            continue;
        }
        if (want - got >= sizeof f->buffer) {
            // Too large to be worth the copy.
            const long long n = read_within(f, f->pos, into + got, want - got);
            if (n < 0)
                return false;
            got += static_cast<std::size_t>(n);
            f->pos += n;
            return true;
        }
        const long long n = read_within(f, f->pos, f->buffer, sizeof f->buffer);
        f->buffer_at = f->pos;
        f->buffered = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (n < 0)
            return false;
        if (n == 0)
            break;
    }
    return true;
}

// As SDL's own readers do, a piece cut short by the end of the file is read
// as far as it goes, and only whole pieces are counted.
int SDLCALL file_read(SDL_RWops* ops, void* ptr, int size, int maxnum)
{
    open_file* f = open_file_of(ops);
    if (size <= 0 || maxnum <= 0 || f->cut)
        return 0;
    unsigned char* into = static_cast<unsigned char*>(ptr);
    const std::size_t want = static_cast<std::size_t>(size) * static_cast<std::size_t>(maxnum);
    const Sint64 from = f->pos;
    std::size_t got = 0;
    const bool read = fill(f, into, want, got);
    const int why = errno;
    if (f->watch != nullptr && got > 0) {
        const std::size_t allowed = f->watch->allow(from, into, got);
        if (allowed < got) {
            got = allowed;
            f->pos = from + static_cast<Sint64>(allowed);
            f->cut = true;
        }
    }
    if (!read && !f->cut) {
        SDL_SetError("%s", std::strerror(why));
        if (got == 0)
            return -1;
    }
    return static_cast<int>(got / static_cast<std::size_t>(size));
}

int SDLCALL whole_read(SDL_RWops* ops, void* ptr, int size, int maxnum)
{
    whole_file* w = whole_file_of(ops);
    if (size <= 0 || maxnum <= 0)
        return 0;
    const Sint64 left = std::max<Sint64>(0, static_cast<Sint64>(w->bytes.size()) - w->pos);
    const std::size_t n = std::min(static_cast<std::size_t>(size) * static_cast<std::size_t>(maxnum),
                                   static_cast<std::size_t>(left));
    if (n > 0)
        std::memcpy(ptr, w->bytes.data() + w->pos, n);
    w->pos += static_cast<Sint64>(n);
    return static_cast<int>(n / static_cast<std::size_t>(size));
}

int SDLCALL file_close(SDL_RWops* ops)
{
    open_file* f = open_file_of(ops);
    close(f->fd);
    delete f;
    SDL_FreeRW(ops);
    return 0;
}

int SDLCALL whole_close(SDL_RWops* ops)
{
    delete whole_file_of(ops);
    SDL_FreeRW(ops);
    return 0;
}

// The files this file hands over are told apart by how they close.
open_file* open_file_of(SDL_RWops* ops)
{
    return ops != nullptr && ops->close == file_close ? static_cast<open_file*>(ops->hidden.unknown.data1)
                                                      : nullptr;
}

whole_file* whole_file_of(SDL_RWops* ops)
{
    return ops != nullptr && ops->close == whole_close ? static_cast<whole_file*>(ops->hidden.unknown.data1)
                                                       : nullptr;
}

// The file as an SDL_RWops at its first byte, or null after a warning; the
// descriptor is closed either way when it is not handed over.
SDL_RWops* hand_over(const char* filename, int fd)
{
    struct stat about;
    if (fstat(fd, &about) != 0) {
        warn_cannot_load(filename, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    open_file* f = new open_file;
    f->fd = fd;
    f->size = about.st_size;
    SDL_RWops* ops = make_reader(f, file_seek, file_read, file_close);
    if (ops == nullptr) {
        warn_cannot_load(filename, SDL_GetError());
        close(fd);
        delete f;
    }
    return ops;
}

// "" when the file's first bytes are of the kind, otherwise why it is refused.
std::string head_fault(SDL_RWops* file, data_kind kind)
{
    unsigned char head[LONGEST];
    return content_fault(kind, head, read_at(file, 0, head, sizeof head));
}

int SDLCALL refuse_write(SDL_RWops*, const void*, int, int)
{
    SDL_SetError("a data file is only read");
    return -1;
}

}  // namespace

SDL_RWops* make_reader(void* state, int(SDLCALL* seek)(SDL_RWops*, int, int),
                       int(SDLCALL* read)(SDL_RWops*, void*, int, int), int(SDLCALL* close)(SDL_RWops*))
{
    SDL_RWops* ops = SDL_AllocRW();
    if (ops != nullptr) {
        ops->seek = seek;
        ops->read = read;
        ops->write = refuse_write;
        ops->close = close;
        ops->hidden.unknown.data1 = state;
    }
    return ops;
}

int seek_within(Sint64& pos, Sint64 size, int offset, int whence)
{
    Sint64 base;
    switch (whence) {
    case RW_SEEK_SET: base = 0; break;
    case RW_SEEK_CUR: base = pos; break;
    case RW_SEEK_END: base = size; break;
    default: SDL_SetError("unknown seek"); return -1;
    }
    const Sint64 to = base + offset;
    if (to < 0 || to > INT_MAX) {
        SDL_SetError(to < 0 ? "seek before the start of the file" : "seek past 2 GB into the file");
        return -1;
    }
    pos = to;
    return static_cast<int>(to);
}

std::string megabytes(Sint64 bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

void watch_reads(SDL_RWops* file, read_watch* watch)
{
    if (open_file* f = open_file_of(file))
        f->watch = watch;
}

Sint64 size_of(SDL_RWops* file)
{
    if (const open_file* f = open_file_of(file))
        return f->size;
    if (const whole_file* w = whole_file_of(file))
        return static_cast<Sint64>(w->bytes.size());
    return -1;
}

std::size_t read_at(SDL_RWops* file, Sint64 at, unsigned char* into, std::size_t size)
{
    if (at < 0)
        return 0;
    if (const open_file* f = open_file_of(file)) {
        const long long got = read_within(f, at, into, size);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    if (const whole_file* w = whole_file_of(file)) {
        if (at >= static_cast<Sint64>(w->bytes.size()))
            return 0;
        const std::size_t n = std::min(size, w->bytes.size() - static_cast<std::size_t>(at));
        std::memcpy(into, w->bytes.data() + at, n);
        return n;
    }
    return 0;
}

extern "C" SDL_RWops* open_data_file(const char* filename, data_kind kind)
{
    const int fd = open_regular(filename);
    if (fd < 0)
        return nullptr;
    SDL_RWops* file = hand_over(filename, fd);
    if (file == nullptr)
        return nullptr;
    const std::string fault = head_fault(file, kind);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        SDL_RWclose(file);
        return nullptr;
    }
    return file;
}

extern "C" SDL_RWops* read_data_file(const char* filename, data_kind kind, Sint64 most_bytes)
{
    SDL_RWops* file = open_data_file(filename, kind);
    if (file == nullptr)
        return nullptr;
    const open_file* f = open_file_of(file);
    // Read to the end, which may have moved since the file was opened, and
    // one byte past the bound, to see whether the file goes beyond it.
    whole_file* whole = new whole_file;
    std::vector<unsigned char>& bytes = whole->bytes;
    const Sint64 cap = most_bytes + 1;
    Sint64 got = 0;
    std::string fault;
    bytes.resize(static_cast<std::size_t>(std::min(cap, f->size + 1)));
    for (;;) {
        const long long n =
            read_fully(f->fd, got, bytes.data() + got, bytes.size() - static_cast<std::size_t>(got));
        if (n < 0) {
            fault = std::strerror(errno);
            break;
        }
        got += n;
        if (got < static_cast<Sint64>(bytes.size()))
            break;
        if (got >= cap) {
            fault = "it is larger than the " + megabytes(most_bytes) + " the game reads";
            break;
        }
        bytes.resize(static_cast<std::size_t>(std::min(cap, got * 2)));
    }
    bytes.resize(static_cast<std::size_t>(got));
    SDL_RWclose(file);
    SDL_RWops* ops = fault.empty() ? make_reader(whole, whole_seek, whole_read, whole_close) : nullptr;
    if (ops == nullptr) {
        warn_cannot_load(filename, fault.empty() ? SDL_GetError() : fault.c_str());
        delete whole;
    }
    return ops;
}
