// Fonts made at test time from the game's own TrueType face: as WOFF and WOFF2, with tables spoiled, and a small Type 1 font.
#include "made_fonts.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "SDL.h"

#include "file_bytes.h"

namespace {

// Fonts store numbers most significant byte first. Each byte is widened to Uint32 before its
// shift, because a byte of 0x80 or more shifted by 24 as an int would reach the sign bit. Four
// bytes must exist from at on.
Uint32 be32_at(const bytes& b, std::size_t at)
{
    return Uint32(b[at]) << 24 | Uint32(b[at + 1]) << 16 | Uint32(b[at + 2]) << 8 | b[at + 3];
}
unsigned be16_at(const bytes& b, std::size_t at) { return unsigned(b[at]) << 8 | b[at + 1]; }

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
    // Copied from the font's directory, not worked out from data.
    Uint32 checksum;
    bytes data;
};

// Copies the tables out in directory order, so the result does not depend on sfnt staying alive.
// The font must be well formed, because its offsets and lengths are used directly as positions in
// the bytes.
std::vector<table> tables_of(const bytes& sfnt)
{
    std::vector<table> tables;
    const unsigned count = be16_at(sfnt, 4);
    for (unsigned i = 0; i < count; ++i) {
        // A 12-byte font header comes first, then 16 bytes for each table: tag, checksum, offset
        // from the start of the font, and length, of 4 bytes each.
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
    // This records a failure but does not stop the test, so the caller carries on with offset 0.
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
    // One block of 1 MB is fed in again and again, so a huge run of zeros costs only the memory of
    // its compressed form.
    static const bytes nothing(1 << 20, 0);
    const auto pump = [&](const unsigned char* from, std::size_t size, int flush) {
        z.next_in = const_cast<unsigned char*>(from);
        z.avail_in = static_cast<uInt>(size);
        // A full output buffer may mean that deflate has more to give, so it is called again until
        // it leaves room. By then it has also taken all the input.
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    pump(data.data(), data.size(), Z_NO_FLUSH);
    // The step and the call use the same minimum, so the last block may be short and zeros lands
    // exactly on 0 instead of wrapping round: 2.5 MB goes in as 1, 1 and 0.5 MB.
    for (; zeros > 0; zeros -= std::min<unsigned long long>(zeros, nothing.size()))
        pump(nothing.data(), static_cast<std::size_t>(std::min<unsigned long long>(zeros, nothing.size())),
             Z_NO_FLUSH);
    // Only Z_FINISH brings out what deflate still holds back and the closing checksum; without it
    // the stream would be cut short.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// WOFF2's variable-length number: seven bits to a byte, highest group first, with the top bit set
// on every byte but the last. 300 splits into 44 and 2 and is written as 0x82 0x2C. Zero still
// gives one byte, and 32 bits never need more than five.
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

// Type 1 charstring numbers from -1131 to 1131: one byte up to 107 either way, two bytes beyond.
// 600 leaves 492 after taking off 108, giving 248 and 236; -500 leaves 392, giving 252 and 136.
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
        // The next key comes from the cipher byte, which a reader also has, so it can follow the
        // same chain of keys. The cast keeps the low 16 bits.
        key = static_cast<unsigned short>((cipher + key) * 52845u + 22719u);
        out += static_cast<char>(cipher);
    }
    return out;
}

// A PFB segment is 0x80, a type (1 for text, 2 for binary), a length and the content. The length
// is lowest byte first, unlike the numbers in the WOFF headers.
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
    // Both formats share these first 16 bytes. The callers append their own fields straight after,
    // so the order of the calls is the file layout.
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
    // Padding comes first so that the length written at offset 8 counts it.
    pad4(w);
    put_be32(w, 8, static_cast<Uint32>(w.size()));
}

}  // namespace

bytes woff_of(const bytes& sfnt, unsigned long long extra_zeros)
{
    std::vector<table> tables = tables_of(sfnt);
    // The extra table keeps empty data; its length is taken from extra_zeros wherever it is
    // needed, so the zeros are never held in memory.
    if (extra_zeros > 0)
        tables.push_back({"ZZZZ", 0, {}});
    std::sort(tables.begin(), tables.end(), [](const table& a, const table& b) { return a.tag < b.tag; });
    bytes w = woff_header("wOFF", sfnt, tables.size());
    // The size of the font once unpacked: its header, 16 bytes of directory for each table, and
    // each table rounded up to 4 bytes.
    unsigned long long unpacked = 12 + 16 * tables.size();
    for (const table& t : tables)
        unpacked += ((t.tag == "ZZZZ" ? extra_zeros : t.data.size()) + 3) & ~3ULL;
    append_be(w, unpacked, 4);
    append_be(w, 1, 2);  // version 1.0
    append_be(w, 0, 2);
    w.insert(w.end(), 20, 0);  // no metadata, no private data
    const std::size_t directory = w.size();
    // Space for the directory is set aside first, because a table's offset is known only when its
    // data is appended. Entries are reached by index, as w may move in memory while it grows.
    w.resize(directory + 20 * tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const table& t = tables[i];
        const unsigned long long length = t.tag == "ZZZZ" ? extra_zeros : t.data.size();
        const bytes packed = zlib_of(t.data, t.tag == "ZZZZ" ? extra_zeros : 0);
        // WOFF marks an uncompressed table by equal stored and original lengths, so the packed
        // form is used only when it is really smaller.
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
    // Directory order is kept because WOFF2 gives no offsets: a reader finds each table in the
    // unpacked stream by adding up the lengths before it. For the same reason nothing is padded
    // between tables.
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

// Sets the units per em, 18 bytes into head, to 16, the smallest value the format allows. The font
// is taken by value, so the caller's copy stays as it was.
bytes with_em_of_16(bytes sfnt)
{
    put_be16(sfnt, table_at(sfnt, "head") + 18, 16);
    return sfnt;
}

bytes with_huge_kerning(bytes sfnt, int units)
{
    // Format 0: a 4-byte table header, a 14-byte subtable header, then pairs
    // of two glyph numbers and a value.
    const std::size_t kern = table_at(sfnt, "kern");
    const unsigned pairs = be16_at(sfnt, kern + 4 + 6);
    for (unsigned i = 0; i < pairs; ++i)
        put_be16(sfnt, kern + 4 + 14 + 6 * i + 4, static_cast<unsigned>(units) & 0xFFFF);
    return sfnt;
}

bytes type1_pfb(bool subroutine_bomb)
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
    std::string box = type1_number(0) + type1_number(600) + "\x0D" + type1_number(50) + type1_number(0) + "\x15" +
                      type1_number(500) + "\x06" + type1_number(700) + "\x07" + type1_number(-500) + "\x06" +
                      "\x09\x0E";
    const std::string empty = type1_number(0) + type1_number(600) + "\x0D\x0E";
    // Subroutines 0 to 8 each call the next 16 times, and the boxes call
    // subroutine 0 after their width: nothing recurses, nothing is deep.
    std::string subrs;
    if (subroutine_bomb) {
        subrs = "/Subrs 10 array\n";
        for (int i = 0; i < 10; ++i) {
            std::string body;
            for (int call = 0; i < 9 && call < 16; ++call)
                body += type1_number(i + 1) + "\x0A";
            const std::string coded = type1_encrypted(body + "\x0B", 4330);
            subrs += "dup " + std::to_string(i) + " " + std::to_string(coded.size()) + " RD " + coded + " NP\n";
        }
        subrs += "ND\n";
        box.insert(box.find('\x0D') + 1, type1_number(0) + "\x0A");
    }
    std::vector<std::pair<std::string, std::string>> glyphs = {{".notdef", empty}};
    const char* const digits[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (const char* d : digits)
        glyphs.push_back({d, box});
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs.push_back({std::string(1, c), box});
    std::string secret =
        "dup /Private 9 dict dup begin\n"
        "/RD {string currentfile exch readstring pop} executeonly def\n"
        "/ND {noaccess def} executeonly def\n"
        "/NP {noaccess put} executeonly def\n"
        "/BlueValues [] def\n"
        "/MinFeature {16 16} def\n"
        "/password 5839 def\n" +
        subrs + "2 index /CharStrings " + std::to_string(glyphs.size()) + " dict dup begin\n";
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

namespace {

// An sfnt of the given tables, in the order of their tags; their checksums,
// which FreeType does not check, left as they were.
bytes sfnt_of(const bytes& version, std::vector<table> tables)
{
    std::sort(tables.begin(), tables.end(), [](const table& a, const table& b) { return a.tag < b.tag; });
    bytes s = version;
    append_be(s, tables.size(), 2);
    append_be(s, 0, 6);  // the search hints, which FreeType works out itself
    std::size_t at = 12 + 16 * tables.size();
    for (const table& t : tables) {
        s.insert(s.end(), t.tag.begin(), t.tag.end());
        append_be(s, t.checksum, 4);
        append_be(s, at, 4);
        append_be(s, t.data.size(), 4);
        at += (t.data.size() + 3) & ~std::size_t(3);
    }
    for (const table& t : tables) {
        s.insert(s.end(), t.data.begin(), t.data.end());
        pad4(s);
    }
    return s;
}

// A CFF INDEX of the given items, with 4-byte offsets.
bytes cff_index(const std::vector<bytes>& items)
{
    bytes b;
    append_be(b, items.size(), 2);
    if (items.empty())
        return b;
    b.push_back(4);
    Uint32 offset = 1;
    append_be(b, offset, 4);
    for (const bytes& item : items)
        append_be(b, offset += static_cast<Uint32>(item.size()), 4);
    for (const bytes& item : items)
        b.insert(b.end(), item.begin(), item.end());
    return b;
}

// A number as a CFF DICT or Type 2 charstring stores it in 5 bytes (DICT) or
// as a small one (charstring).
void dict_number(bytes& b, Uint32 v)
{
    b.push_back(29);
    append_be(b, v, 4);
}
void charstring_number(bytes& b, int v)
{
    if (v >= -107 && v <= 107) {
        b.push_back(static_cast<unsigned char>(v + 139));
    } else {
        b.push_back(28);
        append_be(b, static_cast<Uint32>(v) & 0xFFFF, 2);
    }
}

}  // namespace

bytes cff_font(bool subroutine_bomb)
{
    // Glyph 0 is empty; glyphs 1 to 43, the digits to the capitals, a box 500
    // wide and 700 tall, whose bomb calls subroutine 0 first.
    bytes box;
    if (subroutine_bomb) {
        charstring_number(box, 0 - 107);  // the bias of fewer than 1240 subroutines
        box.push_back(10);                // callsubr
    }
    for (int v : {600, 50, 0})
        charstring_number(box, v);
    box.push_back(21);  // width, rmoveto
    charstring_number(box, 500);
    box.push_back(6);  // hlineto
    charstring_number(box, 700);
    box.push_back(7);  // vlineto
    charstring_number(box, -500);
    box.push_back(6);
    box.push_back(14);  // endchar
    std::vector<bytes> glyphs = {{14}};
    glyphs.insert(glyphs.end(), 43, box);
    // Subroutines 0 to 8 each call the next 16 times.
    std::vector<bytes> subrs;
    for (int i = 0; subroutine_bomb && i < 10; ++i) {
        bytes body;
        for (int call = 0; i < 9 && call < 16; ++call) {
            charstring_number(body, i + 1 - 107);
            body.push_back(10);
        }
        body.push_back(11);  // return
        subrs.push_back(body);
    }
    const bytes local = cff_index(subrs);
    bytes private_dict;
    if (subroutine_bomb) {
        dict_number(private_dict, 6 + 0);  // the subroutines follow this dict, which ends in 6 bytes
        private_dict.push_back(19);
    }
    const bytes name = {'O', 'r', 'b', 'i', 'B', 'o', 'x'};
    const bytes charstrings = cff_index(glyphs);
    // The top dict: where the glyphs and the private dict are, in numbers of a
    // fixed width, so that its own length is known before they are.
    const auto top_dict = [&](Uint32 charstrings_at, Uint32 private_at) {
        bytes d;
        dict_number(d, charstrings_at);
        d.push_back(17);
        dict_number(d, static_cast<Uint32>(private_dict.size()));
        dict_number(d, private_at);
        d.push_back(18);
        return d;
    };
    const std::size_t head = 4 + cff_index({name}).size() + cff_index({top_dict(0, 0)}).size() +
                             cff_index({}).size() + cff_index({}).size();
    const Uint32 charstrings_at = static_cast<Uint32>(head);
    const Uint32 private_at = static_cast<Uint32>(head + charstrings.size());
    bytes cff = {1, 0, 4, 4};
    for (const bytes& part : {cff_index({name}), cff_index({top_dict(charstrings_at, private_at)}), cff_index({}),
                              cff_index({}), charstrings, private_dict, local})
        cff.insert(cff.end(), part.begin(), part.end());

    bytes headt(54, 0);
    put_be32(headt, 0, 0x00010000);
    put_be32(headt, 12, 0x5F0F3CF5);
    put_be16(headt, 18, 1000);  // units per em
    put_be16(headt, 40, 600);   // xMax
    put_be16(headt, 42, 700);   // yMax
    bytes hhea(36, 0);
    put_be32(hhea, 0, 0x00010000);
    put_be16(hhea, 4, 800);
    put_be16(hhea, 6, static_cast<unsigned>(-200) & 0xFFFF);
    put_be16(hhea, 10, 600);
    put_be16(hhea, 34, 1);  // one advance for all
    bytes maxp;
    append_be(maxp, 0x00005000, 4);
    append_be(maxp, glyphs.size(), 2);
    const bytes hmtx = {0x02, 0x58, 0, 0};
    // A cmap of one format 4 subtable: the digits to the capitals on glyphs 1
    // to 43.
    bytes sub;
    for (unsigned v :
         {4u, 32u, 0u, 4u, 4u, 1u, 0u, 0x5Au, 0xFFFFu, 0u, 0x30u, 0xFFFFu, (1u - 0x30u) & 0xFFFF, 1u, 0u, 0u})
        append_be(sub, v, 2);
    bytes cmap;
    for (unsigned v : {0u, 1u, 3u, 1u})
        append_be(cmap, v, 2);
    append_be(cmap, 12, 4);
    cmap.insert(cmap.end(), sub.begin(), sub.end());
    bytes post(32, 0);
    put_be32(post, 0, 0x00030000);
    const bytes otto = {'O', 'T', 'T', 'O'};
    return sfnt_of(otto, {{"CFF ", 0, cff},
                          {"cmap", 0, cmap},
                          {"head", 0, headt},
                          {"hhea", 0, hhea},
                          {"hmtx", 0, hmtx},
                          {"maxp", 0, maxp},
                          {"post", 0, post}});
}

namespace {

// The TrueType font in sfnt with every glyph but glyph 0 a composite of the
// glyphs first names, and as many new glyphs after its own as links has,
// each a composite of the glyphs it names, or empty when it names none.
bytes with_composites(const bytes& sfnt, const std::vector<unsigned>& first,
                      const std::vector<std::vector<unsigned>>& links)
{
    std::vector<table> tables = tables_of(sfnt);
    const auto find = [&tables](const char* tag) -> table& {
        for (table& t : tables)
            if (t.tag == tag)
                return t;
        ADD_FAILURE() << "the font has no " << tag << " table";
        return tables.front();
    };
    const table& head = find("head");
    const table& loca = find("loca");
    const table& glyf = find("glyf");
    const unsigned count = be16_at(find("maxp").data, 4);
    const bool long_loca = be16_at(head.data, 50) == 1;
    const Uint32 glyph_1 = long_loca ? be32_at(loca.data, 4) : 2 * be16_at(loca.data, 2);
    if (count + links.size() > 0xFFFF)
        ADD_FAILURE() << "the glyphs do not fit in 16-bit glyph numbers";
    // Glyph 0 as it was.
    bytes new_glyf(glyf.data.begin(), glyf.data.begin() + glyph_1);
    bytes new_loca;
    append_be(new_loca, 0, 4);
    const auto composite = [&](const std::vector<unsigned>& of) {
        append_be(new_loca, new_glyf.size(), 4);
        if (of.empty())
            return;                      // an empty glyph, of no data
        append_be(new_glyf, 0xFFFF, 2);  // -1 contours: a composite
        append_be(new_glyf, 0, 8);       // its box
        for (std::size_t i = 0; i < of.size(); ++i) {
            // Offsets as bytes, and whether more components follow.
            append_be(new_glyf, 0x0002 | (i + 1 < of.size() ? 0x0020 : 0), 2);
            append_be(new_glyf, of[i], 2);
            append_be(new_glyf, 0, 2);
        }
    };
    for (unsigned g = 1; g < count; ++g)
        composite(first);
    for (const std::vector<unsigned>& link : links)
        composite(link);
    append_be(new_loca, new_glyf.size(), 4);
    std::vector<table> out;
    for (table t : tables) {
        if (t.tag == "hdmx" || t.tag == "LTSH" || t.tag == "VDMX")
            continue;  // tables of a record for each glyph
        if (t.tag == "head")
            put_be16(t.data, 50, 1);  // long offsets
        if (t.tag == "glyf")
            t.data = new_glyf;
        if (t.tag == "loca")
            t.data = new_loca;
        if (t.tag == "maxp")
            put_be16(t.data, 4, count + static_cast<unsigned>(links.size()));
        out.push_back(t);
    }
    return sfnt_of(bytes(sfnt.begin(), sfnt.begin() + 4), out);
}

}  // namespace

bytes with_composite_chain(const bytes& sfnt, int depth)
{
    // Each link a composite of the next, the last of glyph 0.
    const unsigned count = be16_at(sfnt, table_at(sfnt, "maxp") + 4);
    std::vector<std::vector<unsigned>> links;
    for (int link = 0; link < depth; ++link)
        links.push_back({link + 1 < depth ? count + static_cast<unsigned>(link) + 1 : 0});
    return with_composites(sfnt, {count}, links);
}

bytes with_composite_fan(const bytes& sfnt, int components)
{
    // Glyph 0 once, the rest a new empty glyph.
    const unsigned count = be16_at(sfnt, table_at(sfnt, "maxp") + 4);
    std::vector<unsigned> of(static_cast<std::size_t>(components), count);
    of[0] = 0;
    return with_composites(sfnt, of, {{}});
}
