// Fonts made at test time from the game's own TrueType face: as WOFF and WOFF2, with tables spoiled, and a small Type 1 font.
#include "made_fonts.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "SDL.h"

namespace {

Uint32 be32_at(const bytes& b, std::size_t at)
{
    return Uint32(b[at]) << 24 | Uint32(b[at + 1]) << 16 | Uint32(b[at + 2]) << 8 | b[at + 3];
}
unsigned be16_at(const bytes& b, std::size_t at) { return unsigned(b[at]) << 8 | b[at + 1]; }

void append_be(bytes& b, unsigned long long v, int size)
{
    for (int i = size - 1; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put_be16(bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}
void put_be32(bytes& b, std::size_t at, Uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
void pad4(bytes& b) { b.resize((b.size() + 3) & ~std::size_t(3)); }

// One table of a TrueType font, as its table directory gives it.
struct table {
    std::string tag;
    Uint32 checksum;
    bytes data;
};

std::vector<table> tables_of(const bytes& sfnt)
{
    std::vector<table> tables;
    const unsigned count = be16_at(sfnt, 4);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * i;
        table t;
        t.tag.assign(sfnt.begin() + record, sfnt.begin() + record + 4);
        t.checksum = be32_at(sfnt, record + 4);
        const Uint32 at = be32_at(sfnt, record + 8), length = be32_at(sfnt, record + 12);
        t.data.assign(sfnt.begin() + at, sfnt.begin() + at + length);
        tables.push_back(t);
    }
    return tables;
}

// Where the table tag starts in sfnt; fails the test when there is none.
std::size_t table_at(const bytes& sfnt, const char* tag)
{
    const unsigned count = be16_at(sfnt, 4);
    for (unsigned i = 0; i < count; ++i)
        if (std::memcmp(sfnt.data() + 12 + 16 * i, tag, 4) == 0)
            return be32_at(sfnt, 12 + 16 * i + 8);
    ADD_FAILURE() << "the font has no " << tag << " table";
    return 0;
}

// data compressed as zlib does for WOFF; zeros more zero bytes after it,
// compressed as they stream by.
bytes zlib_of(const bytes& data, unsigned long long zeros)
{
    z_stream z = {};
    deflateInit(&z, Z_BEST_SPEED);
    bytes out;
    unsigned char buffer[1 << 16];
    static const bytes nothing(1 << 20, 0);
    const auto pump = [&](const unsigned char* from, std::size_t size, int flush) {
        z.next_in = const_cast<unsigned char*>(from);
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    pump(data.data(), data.size(), Z_NO_FLUSH);
    for (; zeros > 0; zeros -= std::min<unsigned long long>(zeros, nothing.size()))
        pump(nothing.data(), static_cast<std::size_t>(std::min<unsigned long long>(zeros, nothing.size())),
             Z_NO_FLUSH);
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

void append_base128(bytes& b, Uint32 v)
{
    unsigned char digits[5];
    int n = 0;
    do {
        digits[n++] = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 0) {
        --n;
        b.push_back(static_cast<unsigned char>(digits[n] | (n > 0 ? 0x80 : 0)));
    }
}

// A Brotli stream of data in uncompressed blocks of 64 KB (RFC 7932).
bytes brotli_stored(const bytes& data)
{
    bytes out;
    unsigned long long bits = 0;
    int held = 0;
    const auto put = [&](unsigned long long v, int count) {
        bits |= v << held;
        held += count;
        while (held >= 8) {
            out.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    const auto align = [&] {
        if (held > 0)
            put(0, 8 - held);
    };
    put(0, 1);  // a window of 2^16 bytes
    for (std::size_t at = 0; at < data.size(); at += 1 << 16) {
        const std::size_t n = std::min<std::size_t>(1 << 16, data.size() - at);
        put(0, 1);  // not the last block
        put(0, 2);  // its length in 4 nibbles
        put(n - 1, 16);
        put(1, 1);  // stored as it is
        align();
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    put(1, 1);  // the last block, and empty
    put(1, 1);
    align();
    return out;
}

std::string type1_number(int v)
{
    std::string out;
    if (v >= -107 && v <= 107) {
        out += static_cast<char>(v + 139);
    } else if (v >= 108 && v <= 1131) {
        out += static_cast<char>(((v - 108) >> 8) + 247);
        out += static_cast<char>((v - 108) & 0xFF);
    } else {
        out += static_cast<char>(((-v - 108) >> 8) + 251);
        out += static_cast<char>((-v - 108) & 0xFF);
    }
    return out;
}

// Type 1's encryption, with the four leading bytes it asks for.
std::string type1_encrypted(const std::string& plain, unsigned short key)
{
    std::string out;
    for (unsigned char c : std::string(4, '\0') + plain) {
        const unsigned char cipher = static_cast<unsigned char>(c ^ (key >> 8));
        key = static_cast<unsigned short>((cipher + key) * 52845u + 22719u);
        out += static_cast<char>(cipher);
    }
    return out;
}

void pfb_segment(bytes& b, int type, const std::string& text)
{
    b.insert(b.end(), {0x80, static_cast<unsigned char>(type)});
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(text.size() >> (8 * i)));
    b.insert(b.end(), text.begin(), text.end());
}

// The start of a WOFF or WOFF2 header: its signature, the font's own, the
// length (filled in by finish_woff) and the number of tables.
bytes woff_header(const char* signature, const bytes& sfnt, std::size_t tables)
{
    bytes w(signature, signature + 4);
    append_be(w, be32_at(sfnt, 0), 4);
    append_be(w, 0, 4);
    append_be(w, tables, 2);
    append_be(w, 0, 2);
    return w;
}

// Pads the file to 4 bytes and writes its length into its header.
void finish_woff(bytes& w)
{
    pad4(w);
    put_be32(w, 8, static_cast<Uint32>(w.size()));
}

}  // namespace

bytes woff_of(const bytes& sfnt, unsigned long long extra_zeros)
{
    std::vector<table> tables = tables_of(sfnt);
    if (extra_zeros > 0)
        tables.push_back({"ZZZZ", 0, {}});
    std::sort(tables.begin(), tables.end(), [](const table& a, const table& b) { return a.tag < b.tag; });
    bytes w = woff_header("wOFF", sfnt, tables.size());
    unsigned long long unpacked = 12 + 16 * tables.size();
    for (const table& t : tables)
        unpacked += ((t.tag == "ZZZZ" ? extra_zeros : t.data.size()) + 3) & ~3ULL;
    append_be(w, unpacked, 4);
    append_be(w, 1, 2);  // version 1.0
    append_be(w, 0, 2);
    w.insert(w.end(), 20, 0);  // no metadata, no private data
    const std::size_t directory = w.size();
    w.resize(directory + 20 * tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const table& t = tables[i];
        const unsigned long long length = t.tag == "ZZZZ" ? extra_zeros : t.data.size();
        const bytes packed = zlib_of(t.data, t.tag == "ZZZZ" ? extra_zeros : 0);
        const bytes& stored = packed.size() < length ? packed : t.data;
        const std::size_t entry = directory + 20 * i;
        std::memcpy(w.data() + entry, t.tag.data(), 4);
        put_be32(w, entry + 4, static_cast<Uint32>(w.size()));
        put_be32(w, entry + 8, static_cast<Uint32>(stored.size()));
        put_be32(w, entry + 12, static_cast<Uint32>(length));
        put_be32(w, entry + 16, t.checksum);
        w.insert(w.end(), stored.begin(), stored.end());
        pad4(w);
    }
    finish_woff(w);
    return w;
}

bytes woff2_of(const bytes& sfnt)
{
    const std::vector<table> tables = tables_of(sfnt);
    bytes stream;
    bytes directory;
    for (const table& t : tables) {
        // Any tag, written out; glyf and loca stored as they are (their
        // transform 3), every other table as it is (transform 0).
        const bool glyph_table = t.tag == "glyf" || t.tag == "loca";
        directory.push_back(static_cast<unsigned char>(63 | (glyph_table ? 3 << 6 : 0)));
        directory.insert(directory.end(), t.tag.begin(), t.tag.end());
        append_base128(directory, static_cast<Uint32>(t.data.size()));
        stream.insert(stream.end(), t.data.begin(), t.data.end());
    }
    const bytes packed = brotli_stored(stream);
    bytes w = woff_header("wOF2", sfnt, tables.size());
    append_be(w, sfnt.size(), 4);
    append_be(w, packed.size(), 4);
    append_be(w, 1, 2);
    append_be(w, 0, 2);
    w.insert(w.end(), 20, 0);  // no metadata, no private data
    w.insert(w.end(), directory.begin(), directory.end());
    w.insert(w.end(), packed.begin(), packed.end());
    finish_woff(w);
    return w;
}

bytes with_em_of_16(bytes sfnt)
{
    put_be16(sfnt, table_at(sfnt, "head") + 18, 16);
    return sfnt;
}

bytes with_huge_kerning(bytes sfnt)
{
    // Format 0: a 4-byte table header, a 14-byte subtable header, then pairs
    // of two glyph numbers and a value.
    const std::size_t kern = table_at(sfnt, "kern");
    const unsigned pairs = be16_at(sfnt, kern + 4 + 6);
    for (unsigned i = 0; i < pairs; ++i)
        put_be16(sfnt, kern + 4 + 14 + 6 * i + 4, 0x7FFF);
    return sfnt;
}

bytes type1_pfb()
{
    const std::string clear =
        "%!PS-AdobeFont-1.0: OrbiduoBoxes 001.000\n"
        "11 dict begin\n"
        "/FontInfo 4 dict dup begin\n"
        "/FullName (Orbiduo Boxes) readonly def\n"
        "/FamilyName (Orbiduo Boxes) readonly def\n"
        "/Weight (Bold) readonly def\n"
        "/isFixedPitch false def\n"
        "end readonly def\n"
        "/FontName /OrbiduoBoxes def\n"
        "/Encoding StandardEncoding def\n"
        "/PaintType 0 def\n"
        "/FontType 1 def\n"
        "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
        "/FontBBox {0 0 600 700} readonly def\n"
        "currentdict end\n"
        "currentfile eexec\n";
    // Each glyph: its width (hsbw), then a box 500 wide and 700 tall.
    const std::string box = type1_number(0) + type1_number(600) + "\x0D" + type1_number(50) + type1_number(0) +
                            "\x15" + type1_number(500) + "\x06" + type1_number(700) + "\x07" + type1_number(-500) +
                            "\x06" + "\x09\x0E";
    const std::string empty = type1_number(0) + type1_number(600) + "\x0D\x0E";
    std::vector<std::pair<std::string, std::string>> glyphs = {{".notdef", empty}};
    const char* const digits[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (const char* d : digits)
        glyphs.push_back({d, box});
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs.push_back({std::string(1, c), box});
    std::string secret =
        "dup /Private 8 dict dup begin\n"
        "/RD {string currentfile exch readstring pop} executeonly def\n"
        "/ND {noaccess def} executeonly def\n"
        "/NP {noaccess put} executeonly def\n"
        "/BlueValues [] def\n"
        "/MinFeature {16 16} def\n"
        "/password 5839 def\n"
        "2 index /CharStrings " +
        std::to_string(glyphs.size()) + " dict dup begin\n";
    for (const auto& g : glyphs) {
        const std::string coded = type1_encrypted(g.second, 4330);
        secret += "/" + g.first + " " + std::to_string(coded.size()) + " RD " + coded + " ND\n";
    }
    secret +=
        "end\nend\nreadonly put\nnoaccess put\n"
        "dup /FontName get exch definefont pop\n"
        "mark currentfile closefile\n";
    std::string trailer;
    for (int i = 0; i < 8; ++i)
        trailer += std::string(64, '0') + "\n";
    trailer += "cleartomark\n";
    bytes pfb;
    pfb_segment(pfb, 1, clear);
    pfb_segment(pfb, 2, type1_encrypted(secret, 55665));
    pfb_segment(pfb, 1, trailer);
    pfb.insert(pfb.end(), {0x80, 0x03});
    return pfb;
}
