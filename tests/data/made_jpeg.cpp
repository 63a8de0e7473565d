// JPEG pictures made at test time, all of one grey: any size, colour components, sampling and scans, in a few hundred KB.
#include "made_jpeg.h"

#include <algorithm>

#include "file_bytes.h"

namespace {

void segment(bytes& b, unsigned char marker, const bytes& body)
{
    b.push_back(0xFF);
    b.push_back(marker);
    append_be(b, static_cast<unsigned>(body.size() + 2), 2);
    b.insert(b.end(), body.begin(), body.end());
}

// The entropy-coded bits of a scan, most significant first, with every 0xFF
// byte stuffed with a 0x00.
class bit_writer {
public:
    explicit bit_writer(bytes& out) : out_(out) {}
    void put(unsigned bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<unsigned char>(byte_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8)
                flush_byte();
        }
    }
    // Pads the last byte with 1 bits, as the standard asks.
    void finish()
    {
        while (filled_ != 0)
            put(1, 1);
    }

private:
    void flush_byte()
    {
        out_.push_back(byte_);
        if (byte_ == 0xFF)
            out_.push_back(0x00);
        byte_ = 0;
        filled_ = 0;
    }
    bytes& out_;
    unsigned char byte_ = 0;
    int filled_ = 0;
};

// The code tables. DC: category 0 (no change from the block before) is the
// one-bit code 0. AC: the 15 symbols 0x00 (end of block) and 0x10 to 0xE0
// (runs of 2^r blocks with nothing left, r more bits giving the rest) have
// the 4-bit codes 0 to 14.
bytes code_tables()
{
    bytes dc = {0x00, 1};  // class 0, table 0; one code of length 1
    dc.insert(dc.end(), 15, 0);
    dc.push_back(0);
    bytes ac = {0x10, 0, 0, 0, 15};  // class 1, table 0; 15 codes of length 4
    ac.insert(ac.end(), 12, 0);
    for (unsigned char r = 0; r <= 14; ++r)
        ac.push_back(static_cast<unsigned char>(r << 4));
    bytes b;
    segment(b, 0xC4, dc);
    segment(b, 0xC4, ac);
    return b;
}

struct plane {
    int h, v;                            // sampling factors
    long long blocks_wide, blocks_high;  // of the component alone
};

// Writes the blocks of a scan in the order the decoder reads them: a scan of
// one component block by block, a scan of several MCU by MCU.
template <typename each_block>
void for_blocks(const jpeg_scan& scan, const std::vector<plane>& planes, long long mcus, each_block put)
{
    if (scan.components.size() == 1) {
        const plane& p = planes[static_cast<std::size_t>(scan.components[0])];
        for (long long n = p.blocks_wide * p.blocks_high; n > 0; --n)
            put();
        return;
    }
    for (long long m = 0; m < mcus; ++m)
        for (int c : scan.components)
            for (int n = planes[static_cast<std::size_t>(c)].h * planes[static_cast<std::size_t>(c)].v; n > 0; --n)
                put();
}

// Runs of blocks with nothing left, in the largest runs one code can say.
void end_of_band_runs(bit_writer& bits, long long blocks)
{
    while (blocks > 0) {
        const long long run = std::min(blocks, 32767LL);
        int r = 0;
        while ((2LL << r) <= run)
            ++r;
        bits.put(static_cast<unsigned>(r), 4);
        bits.put(static_cast<unsigned>(run - (1LL << r)), r);
        blocks -= run;
    }
}

}  // namespace

std::vector<jpeg_scan> default_progression(int components)
{
    std::vector<int> all;
    for (int c = 0; c < components; ++c)
        all.push_back(c);
    if (components == 3)
        return {{all, 0, 0, 0, 1},  {{0}, 1, 5, 0, 2}, {{2}, 1, 63, 0, 1}, {{1}, 1, 63, 0, 1}, {{0}, 6, 63, 0, 2},
                {{0}, 1, 63, 2, 1}, {all, 0, 0, 1, 0}, {{2}, 1, 63, 1, 0}, {{1}, 1, 63, 1, 0}, {{0}, 1, 63, 1, 0}};
    std::vector<jpeg_scan> scans = {{all, 0, 0, 0, 1}};
    const auto each = [&](int first, int last, int high, int low) {
        for (int c = 0; c < components; ++c)
            scans.push_back({{c}, first, last, high, low});
    };
    each(1, 5, 0, 2);
    each(6, 63, 0, 2);
    each(1, 63, 2, 1);
    scans.push_back({all, 0, 0, 1, 0});
    each(1, 63, 1, 0);
    return scans;
}

std::vector<jpeg_scan> one_sequential_scan(int components)
{
    std::vector<int> all;
    for (int c = 0; c < components; ++c)
        all.push_back(c);
    return {{all, 0, 63, 0, 0}};
}

bytes make_jpeg(const jpeg_layout& layout)
{
    bytes b = {0xFF, 0xD8};
    bytes quant = {0};
    quant.insert(quant.end(), 64, 1);
    segment(b, 0xDB, quant);

    int h_max = 1, v_max = 1;
    for (int s : layout.sampling) {
        h_max = std::max(h_max, s >> 4);
        v_max = std::max(v_max, s & 15);
    }
    bytes frame = {8};
    append_be(frame, static_cast<unsigned>(layout.height), 2);
    append_be(frame, static_cast<unsigned>(layout.width), 2);
    frame.push_back(static_cast<unsigned char>(layout.sampling.size()));
    std::vector<plane> planes;
    for (std::size_t c = 0; c < layout.sampling.size(); ++c) {
        frame.insert(frame.end(),
                     {static_cast<unsigned char>(c + 1), static_cast<unsigned char>(layout.sampling[c]), 0});
        plane p;
        p.h = layout.sampling[c] >> 4;
        p.v = layout.sampling[c] & 15;
        const long long w = (static_cast<long long>(layout.width) * p.h + h_max - 1) / h_max;
        const long long h = (static_cast<long long>(layout.height) * p.v + v_max - 1) / v_max;
        p.blocks_wide = (w + 7) / 8;
        p.blocks_high = (h + 7) / 8;
        planes.push_back(p);
    }
    segment(b, layout.progressive ? 0xC2 : 0xC0, frame);
    const bytes tables = code_tables();
    b.insert(b.end(), tables.begin(), tables.end());
    const long long mcus = ((layout.width + 8 * h_max - 1) / (8 * h_max)) *
                           static_cast<long long>((layout.height + 8 * v_max - 1) / (8 * v_max));

    for (const jpeg_scan& scan : layout.scans) {
        bytes head = {static_cast<unsigned char>(scan.components.size())};
        for (int c : scan.components)
            head.insert(head.end(), {static_cast<unsigned char>(c + 1), 0x00});
        head.insert(head.end(), {static_cast<unsigned char>(scan.first), static_cast<unsigned char>(scan.last),
                                 static_cast<unsigned char>(scan.high << 4 | scan.low)});
        segment(b, 0xDA, head);
        bit_writer bits(b);
        if (!layout.progressive) {
            for_blocks(scan, planes, mcus, [&] { bits.put(0, 1 + 4); });  // no change, end of block
        } else if (scan.first == 0) {
            // A first pass writes each block's category 0, a refinement its bit.
            for_blocks(scan, planes, mcus, [&] { bits.put(0, 1); });
        } else {
            const plane& p = planes[static_cast<std::size_t>(scan.components[0])];
            end_of_band_runs(bits, p.blocks_wide * p.blocks_high);
        }
        bits.finish();
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}
