// The SADs of a macroblock's parts at a displacement, kept per displacement
// for the macroblock: the partitions of a macroblock (16 x 16 down to 4 x 4,
// blocks/partition_search.h) all cost their candidates from these, so a
// displacement that several partitions visit is read from the frames once,
// not once per partition, and a part's SAD there is one load. They are the
// sums of the sixteen 4 x 4 sub-blocks' SADs, taken once when the
// displacement is first read; the sums are exact, so every part's SAD is the
// plain SAD of its pixels.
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

// The 41 parts a macroblock is searched as, by index: 0 the 16 x 16; 1, 2
// the 16 x 8s (upper, lower); 3, 4 the 8 x 16s (left, right); then for each
// 8 x 8 q (0..3, raster order) the nine from eightByEightPart(q): the 8 x 8,
// its 8 x 4s (upper, lower), its 4 x 8s (left, right) and its four 4 x 4s
// in raster order. (A 16 x 16 SAD is at most 255 * 256, so each fits 16 bits.)
inline constexpr int macroblockParts = 41;
constexpr int eightByEightPart(int q) { return 5 + 9 * q; }
// The index of a part given by its sub-blocks; -1 for a rectangle that is
// none of the 41.
int partIndex(const SubBlockRect& r);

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

// The 41 parts' SADs (by index, as above) from the sixteen sub-blocks'.
void partSadsOf(const uint16_t subBlocks[16], uint16_t parts[macroblockParts]);

class SubBlockSads {
public:
    // Before a pass: the frames, the search range and the kernel. Allocates
    // the table of (2 range + 1)^2 displacements once for a range.
    void startPass(const LumaView& reference, const LumaView& current, int range, SadPath path);
    // Before the macroblock at (x, y): forgets every displacement.
    void startMacroblock(int x, int y);
    // The SAD of part (its index, above) at displacement d (|dx|, |dy| <=
    // range, the macroblock moved by d inside frame T).
    uint32_t sad(Displacement d, int part)
    {
        const size_t slot = size_t((d.dy + range_) * side_ + d.dx + range_);
        Sums& sums = sums_[slot];
        if (sums.stamp != stamp_) fill(d, sums);
        return sums.parts[size_t(part)];
    }

private:
    // The stamp of the macroblock that filled a displacement's sums, beside them.
    struct alignas(32) Sums {
        uint32_t stamp;
        std::array<uint16_t, macroblockParts> parts;
    };
    void fill(Displacement d, Sums& sums);

    SubBlockSadFunction kernel_ = nullptr;
    const uint8_t* referencePixels_ = nullptr;
    const uint8_t* currentPixels_ = nullptr;
    ptrdiff_t referenceStride_ = 0, currentStride_ = 0;
    const uint8_t* currentBlock_ = nullptr;
    const uint8_t* referenceBlock_ = nullptr;
    int range_ = 0, side_ = 1;
    uint32_t stamp_ = 0;
    std::vector<Sums> sums_;
};
