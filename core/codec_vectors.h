// The motion vectors a video's decoder exported with one decoded frame: the
// blocks the encoder predicted from the past, with the partition sizes and
// the vectors it chose (FFmpeg's exported vectors, as video/ reads them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One predicted block of the frame: its rectangle (top-left x, y and size,
// as coded: it may reach past the picture's edge) and its vector to the
// matching block of the reference, in 1/scale pixels (scale 2: half pixels,
// MPEG-2 and MPEG-4 without quarter samples; 4: quarter pixels, H.264).
struct CodecBlock {
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    int32_t motionX = 0, motionY = 0;
    int32_t scale = 1;
};

struct CodecVectors {
    // Whether the blocks refer to the frame shown just before this one.
    enum class Reference {
        previous,  // a P-frame whose one reference is the frame before
        none,      // no block predicted from the past (an intra frame)
        elsewhere, // a B-frame, or a P-frame whose reference may be older
    };
    Reference reference = Reference::none;
    // The picture type FFmpeg gives the frame: 'I', 'P', 'B', 'S' (MPEG-4
    // global motion), '?' when it gives none.
    char pictureType = '?';
    // The decoded picture's size, which the blocks' positions are on.
    int32_t width = 0, height = 0;
    // The blocks predicted from the past (FFmpeg's source -1), in the
    // decoder's order; empty unless reference is previous.
    std::vector<CodecBlock> blocks;
    // Why the blocks are not this frame's motion from the frame before, in
    // a few words ("an intra frame"); empty when they are.
    std::string whyNot;
};
