#include "tests/bmp_builder.h"

namespace {
void put16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
} // namespace

std::string buildBmp(const BmpLayout& layout)
{
    std::string info;
    put32(info, layout.infoHeaderSize);
    put32(info, uint32_t(layout.width));
    put32(info, uint32_t(layout.height));
    put16(info, 1);
    put16(info, layout.bitsPerPixel);
    put32(info, layout.compression);
    put32(info, uint32_t(layout.pixels.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, layout.colorsUsed.value_or(uint32_t(layout.palette.size())));
    put32(info, 0);
    const bool masksInHeader = layout.infoHeaderSize >= 52;
    std::string masks;
    for (uint32_t m : layout.masks) put32(masks, m);
    if (masksInHeader) {
        info += masks;
        while (info.size() < layout.infoHeaderSize) info += '\0';
    }
    std::string palette;
    for (uint32_t c : layout.palette) put32(palette, c & 0xFFFFFF);
    const uint32_t offset = layout.pixelOffset.value_or(
        uint32_t(14 + info.size() + (masksInHeader ? 0 : masks.size()) + palette.size()));

    std::string out = "BM";
    put32(out, uint32_t(14 + info.size() + masks.size() + palette.size() + layout.pixels.size()));
    put32(out, 0);
    put32(out, offset);
    out += info;
    if (!masksInHeader) out += masks;
    out += palette;
    out += layout.pixels;
    return out;
}

namespace {

struct Grid {
    int w, h;
    std::vector<uint32_t> colour; // top row first
};

// Packs one row of palette indexes at bpp bits (most significant first).
std::string packIndexes(const std::vector<int>& idx, int bpp)
{
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (int v : idx) {
        acc = (acc << bpp) | uint32_t(v);
        bits += bpp;
        if (bits == 8) {
            out += char(acc);
            acc = 0;
            bits = 0;
        }
    }
    if (bits) out += char(acc << (8 - bits));
    while (out.size() % 4) out += '\0';
    return out;
}

BitmapVariant indexed(const std::string& name, int w, int h, int bpp, const std::vector<uint32_t>& palette,
                      int (*index)(int, int))
{
    BitmapVariant v{name, {}, w, h, {}};
    BmpLayout s{.width = w, .height = h, .bitsPerPixel = uint16_t(bpp), .palette = palette};
    for (int row = h - 1; row >= 0; --row) {
        std::vector<int> idx;
        for (int x = 0; x < w; ++x) idx.push_back(index(x, row));
        s.pixels += packIndexes(idx, bpp);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v.expected.push_back(palette[size_t(index(x, y))]);
    v.bytes = buildBmp(s);
    return v;
}

} // namespace

std::vector<BitmapVariant> bitmapVariants()
{
    std::vector<BitmapVariant> out;
    std::vector<uint32_t> pal16, pal256;
    for (uint32_t i = 0; i < 16; ++i) pal16.push_back(i * 0x111111);
    for (uint32_t i = 0; i < 256; ++i) pal256.push_back(i << 16 | (255 - i) << 8 | i / 2);

    out.push_back(indexed("1bit-13x7", 13, 7, 1, {0x102030, 0xF0E0D0}, [](int x, int y) { return (x + y) % 2; }));
    out.push_back(indexed("4bit-13x7", 13, 7, 4, pal16, [](int x, int y) { return (x + 2 * y) % 16; }));
    out.push_back(indexed("8bit-13x7", 13, 7, 8, pal256, [](int x, int y) { return (x * 17 + y * 5) % 256; }));

    // RLE8, every row: 5 of index 3, 4 stored as they are (7, 8, 9, 10), 4 of index 1.
    {
        BitmapVariant v{"rle8-13x7", {}, 13, 7, {}};
        BmpLayout s{.width = 13, .height = 7, .bitsPerPixel = 8, .compression = 1, .palette = pal256};
        for (int row = 0; row < 7; ++row) s.pixels += std::string("\x05\x03\x00\x04\x07\x08\x09\x0A\x04\x01\x00\x00", 12);
        s.pixels += std::string("\x00\x01", 2);
        const int idx[13] = {3, 3, 3, 3, 3, 7, 8, 9, 10, 1, 1, 1, 1};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) v.expected.push_back(pal256[size_t(idx[x])]);
        v.bytes = buildBmp(s);
        out.push_back(v);
    }
    // RLE4, every row: 6 alternating 1 and 2, 3 stored (3, 4, 5), 4 of index 6.
    {
        BitmapVariant v{"rle4-13x7", {}, 13, 7, {}};
        BmpLayout s{.width = 13, .height = 7, .bitsPerPixel = 4, .compression = 2, .palette = pal16};
        for (int row = 0; row < 7; ++row) s.pixels += std::string("\x06\x12\x00\x03\x34\x50\x04\x66\x00\x00", 10);
        s.pixels += std::string("\x00\x01", 2);
        const int idx[13] = {1, 2, 1, 2, 1, 2, 3, 4, 5, 6, 6, 6, 6};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) v.expected.push_back(pal16[size_t(idx[x])]);
        v.bytes = buildBmp(s);
        out.push_back(v);
    }
    // 16 bits, 5-5-5 and (bit fields) 5-6-5, channels either off or full.
    for (bool fields : {false, true}) {
        BitmapVariant v{fields ? "16bit-565-fields-13x7" : "16bit-555-13x7", {}, 13, 7, {}};
        BmpLayout s{.width = 13, .height = 7, .bitsPerPixel = 16, .compression = fields ? 3u : 0u};
        if (fields) s.masks = {0xF800, 0x07E0, 0x001F};
        auto colour = [](int x, int y) { return uint32_t((x % 2 ? 0xFF0000 : 0) | (y % 2 ? 0xFF00 : 0) | ((x + y) % 3 ? 0xFF : 0)); };
        for (int row = 6; row >= 0; --row) {
            std::string line;
            for (int x = 0; x < 13; ++x) {
                const uint32_t c = colour(x, row);
                const uint32_t r = (c >> 16) ? 31 : 0, g = (c >> 8 & 0xFF) ? (fields ? 63 : 31) : 0, b = (c & 0xFF) ? 31 : 0;
                put16(line, fields ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b));
            }
            while (line.size() % 4) line += '\0';
            s.pixels += line;
        }
        // The decoder widens a full 5-bit channel to 0xF8 and a 6-bit one to 0xFC.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                const uint32_t c = colour(x, y);
                v.expected.push_back(((c >> 16) ? 0xF80000u : 0) | ((c >> 8 & 0xFF) ? (fields ? 0xFC00u : 0xF800u) : 0) |
                                     ((c & 0xFF) ? 0xF8u : 0));
            }
        v.bytes = buildBmp(s);
        out.push_back(v);
    }
    auto colour24 = [](int x, int y) { return uint32_t((x * 37 + y * 11) & 0xFF) << 16 | uint32_t((x * 5 + 3 * y) & 0xFF) << 8 | uint32_t((x ^ y) * 9 & 0xFF); };
    // gap: bytes between the headers and the pixels, which the pixel offset
    // steps over.
    auto plain24 = [&](const std::string& name, int w, int h, bool topDown, uint32_t infoSize, uint32_t gap = 0) {
        BitmapVariant v{name, {}, w, h, {}};
        BmpLayout s{.width = w, .height = topDown ? -h : h, .infoHeaderSize = infoSize, .pixels = rows24(w, topDown ? -h : h, colour24)};
        if (gap) {
            s.pixels = std::string(gap, '\x5A') + s.pixels;
            s.pixelOffset = 14 + infoSize + gap;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) v.expected.push_back(colour24(x, y));
        v.bytes = buildBmp(s);
        if (infoSize == 12) { // the old header: 16-bit width and height, no other fields
            std::string core = v.bytes.substr(0, 14);
            core += std::string("\x0C\x00\x00\x00", 4);
            put16(core, uint32_t(w));
            put16(core, uint32_t(h));
            put16(core, 1);
            put16(core, 24);
            const uint32_t offset = 14 + 12;
            for (int i = 0; i < 4; ++i) core[10 + i] = char((offset >> (8 * i)) & 0xFF);
            v.bytes = core + s.pixels;
        }
        return v;
    };
    out.push_back(plain24("24bit-13x7", 13, 7, false, 40));
    out.push_back(plain24("24bit-topdown-13x7", 13, 7, true, 40));
    out.push_back(plain24("24bit-os2-header-13x7", 13, 7, false, 12));
    out.push_back(plain24("24bit-v5-header-13x7", 13, 7, false, 124));
    out.push_back(plain24("24bit-gap-before-pixels-14x5", 14, 5, false, 40, 6));
    out.push_back(plain24("24bit-smaller-100x50", 100, 50, false, 40));
    out.push_back(indexed("8bit-larger-360x292", 360, 292, 8, pal256, [](int x, int y) { return (x + 3 * y) % 256; }));
    // 32 bits: plain (blue, green, red, unused), bit fields in a V4 header,
    // and with an alpha mask whose alpha bytes vary (colours read as stored).
    for (int kind : {0, 1, 2}) {
        const bool fields = kind > 0;
        BitmapVariant v{kind == 0 ? "32bit-13x7" : kind == 1 ? "32bit-fields-v4-13x7" : "32bit-alpha-v4-13x7", {}, 13, 7, {}};
        BmpLayout s{.width = 13, .height = 7, .bitsPerPixel = 32, .compression = fields ? 3u : 0u};
        if (fields) {
            s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, kind == 2 ? 0xFF000000u : 0u};
            s.infoHeaderSize = 108;
        }
        for (int row = 6; row >= 0; --row)
            for (int x = 0; x < 13; ++x) {
                const uint32_t c = colour24(x, row);
                s.pixels += char(c & 0xFF);
                s.pixels += char(c >> 8 & 0xFF);
                s.pixels += char(c >> 16 & 0xFF);
                s.pixels += char(kind == 2 ? (x * 20) & 0xFF : 0);
            }
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) v.expected.push_back(colour24(x, y));
        v.bytes = buildBmp(s);
        out.push_back(v);
    }
    // Much larger than a frame, kept small by RLE8: rows of 8 runs of 250.
    {
        BitmapVariant v{"rle8-much-larger-2000x1500", {}, 2000, 1500, {}};
        BmpLayout s{.width = 2000, .height = 1500, .bitsPerPixel = 8, .compression = 1, .palette = pal256};
        for (int row = 0; row < 1500; ++row) {
            for (int run = 0; run < 8; ++run) {
                s.pixels += char(250);
                s.pixels += char((row + run) % 256);
            }
            s.pixels += std::string("\x00\x00", 2);
        }
        s.pixels += std::string("\x00\x01", 2);
        for (int y = 0; y < 1500; ++y)
            for (int x = 0; x < 2000; ++x) v.expected.push_back(pal256[size_t((1499 - y + x / 250) % 256)]);
        v.bytes = buildBmp(s);
        out.push_back(v);
    }
    return out;
}
