// The SADs of a macroblock's sixteen 4 x 4 sub-blocks at a displacement,
// kept per displacement for the macroblock: the partitions of a macroblock
// (16 x 16 down to 4 x 4, blocks/partition_search.h) all cost their
// candidates as sums of these, so a displacement that several partitions
// visit is read from the frames once, not once per partition. The sums are
// exact, so every partition's SAD is the plain SAD of its pixels.
#pragma once

#include "blocks/block_search.h"

#include <array>
#include <cstdint>
#include <vector>

// The 4 x 4 sub-blocks of a part of the macroblock: column and row of its
// top-left one (0..3) and its width and height in sub-blocks (1, 2 or 4).
struct SubBlockRect {
    int column = 0, row = 0, columns = 4, rows = 4;
};

// The same as a mask over the sixteen sub-blocks in raster order: 0xffff
// where the part has the sub-block, 0 where not (a sum without branches).
struct SubBlockMask {
    alignas(32) std::array<uint16_t, 16> keep{};
    explicit SubBlockMask(const SubBlockRect& r = {})
    {
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int c = r.column; c < r.column + r.columns; ++c) keep[size_t(row * 4 + c)] = 0xffff;
    }
};

// The sixteen SADs of the 16 x 16 blocks at cur and ref, in raster order of
// their 4 x 4 sub-blocks. Every path gives the same numbers.
using SubBlockSadFunction = void (*)(const uint8_t* cur, ptrdiff_t curStride, const uint8_t* ref,
                                     ptrdiff_t refStride, uint16_t out[16]);
void subBlockSadsScalar(const uint8_t* cur, ptrdiff_t curStride, const uint8_t* ref, ptrdiff_t refStride,
                        uint16_t out[16]);
void subBlockSadsSse2(const uint8_t* cur, ptrdiff_t curStride, const uint8_t* ref, ptrdiff_t refStride,
                      uint16_t out[16]);
// The scalar kernel for SadPath::scalar, SSE2 for every other path.
SubBlockSadFunction subBlockSadFunction(SadPath path);

class SubBlockSads {
public:
    // Before a pass: the frames, the search range and the kernel. Allocates
    // the table of (2 range + 1)^2 displacements once for a range.
    void startPass(const LumaView& reference, const LumaView& current, int range, SadPath path);
    // Before the macroblock at (x, y): forgets every displacement.
    void startMacroblock(int x, int y);
    // The SAD of the part at displacement d (|dx|, |dy| <= range, the
    // macroblock moved by d inside frame T).
    uint32_t sad(Displacement d, const SubBlockMask& part)
    {
        const size_t slot = size_t((d.dy + range_) * side_ + d.dx + range_);
        if (stamps_[slot] != stamp_) fill(d, slot);
        const uint16_t* s = sums_[slot].data();
        uint32_t sum = 0;
        for (size_t i = 0; i < 16; ++i) sum += uint32_t(s[i] & part.keep[i]);
        return sum;
    }

private:
    void fill(Displacement d, size_t slot);

    SubBlockSadFunction kernel_ = nullptr;
    const uint8_t* referencePixels_ = nullptr;
    const uint8_t* currentPixels_ = nullptr;
    ptrdiff_t referenceStride_ = 0, currentStride_ = 0;
    const uint8_t* currentBlock_ = nullptr;
    const uint8_t* referenceBlock_ = nullptr;
    int range_ = 0, side_ = 1;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> stamps_; // the macroblock that filled each displacement's sums
    struct alignas(32) Sums : std::array<uint16_t, 16> {};
    std::vector<Sums> sums_;
};
