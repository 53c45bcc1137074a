// What a method's pass is handed: the pair (k, k + 1) as pictures and luma,
// and the options of its run. Its working memory is the run's WorkStore.
#pragma once

#include "blocks/block_search.h"
#include "core/codec_vectors.h"
#include "core/luma_plane.h"

#include <QImage>

#include <cstdint>
#include <string>

// Horn & Schunck's weight of smoothness and its iterations (hs and
// hs-pyramid), and the pyramid's levels (hs-pyramid), as methods/horn_schunck.h
// describes them.
struct HornSchunckParams {
    double alpha = 10.0;
    int iterations = 100;
    int levels = 5;
};

struct PassInput {
    int32_t k;              // the pair (k, k + 1)
    const QImage& frameT;   // null for a method that reads only luma
    const QImage& frameT1;
    // Luma as the method's quality is measured on: the 352 x 288 view for
    // the pixel methods, the frames' own size for the block methods.
    LumaView lumaT;
    LumaView lumaT1;
    // Block searches: which one, block size and range.
    const BlockMethod* blockMethod;
    BlockParams block;
    // The dense flow methods' options.
    HornSchunckParams hornSchunck{};
    // An imported method's estimate of the pair: the file its pass reads
    // (methods/imported_field.h).
    std::string estimateFile{};
    // The motion vectors the video's decoder exported with frame k + 1
    // (codec); null where the source has none.
    const CodecVectors* codecVectors = nullptr;
};

struct WorkStore;
using PassFunction = void (*)(WorkStore& w, const PassInput& in);
