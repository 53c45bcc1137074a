#include "engine/method_registry.h"

#include "dense/opencv_flow.h"
#include "methods/block_passes.h"
#include "methods/codec_vectors_pass.h"
#include "methods/horn_schunck.h"
#include "methods/imported_field.h"
#include "methods/methods.h"

#include <vector>

namespace {

using enum FrameLoading;
using enum VectorDrawing;
using enum MethodFamily;

// clang-format off
constexpr MethodRow pixelMethods[] = {
    // key     caption         menu caption    family grid              block    classic stats  counts loading      drawing            pass
    {"ntss", "NTSS",         "NTSS",         pixel, &ntssGrid,        nullptr, false, true,  true,  pair,        fromSampleToMatch, ntssPass},
    {"tss",  "TSS",          "TSS",          pixel, &tssGrid,         nullptr, false, true,  true,  alternating, fromSampleToMatch, tssPass},
    {"full", "Full Search",  "Full Search",  pixel, &fullSearchGrid,  nullptr, false, false, true,  pair,        fromMatchToSample, fullSearchPass},
    {"flow", "Optical Flow", "Optical Flow", pixel, &opticalFlowGrid, nullptr, false, false, false, pair,        fromSampleToMatch, opticalFlowPass},
};

// Dense optical flow on luma at the frame's own size: a vector per pixel
// (pyrlk: per window of Optical Flow's grid), no statistics or counts
// (methods/dense_field.h): our own Horn-Schunck, then OpenCV's baselines.
constexpr MethodRow denseMethods[] = {
    // key           caption                menu caption                     family grid     block    classic stats  counts loading drawing            pass
    {"hs",         "Horn-Schunck",         "Horn-Schunck",                  dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, hornSchunckPass},
    {"hs-pyramid", "Horn-Schunck pyramid", "Horn-Schunck (coarse to fine)", dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, hornSchunckPyramidPass},
    {"dis-ultrafast", "DIS ultrafast",     "DIS ultrafast (OpenCV)",        dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, disUltrafastPass},
    {"dis-fast",   "DIS fast",             "DIS fast (OpenCV)",             dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, disFastPass},
    {"dis-medium", "DIS medium",           "DIS medium (OpenCV)",           dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, disMediumPass},
    {"farneback",  "Farneback",            "Farneback (OpenCV)",            dense, nullptr, nullptr, false, false, false, pair,   fromSampleToMatch, farnebackPass},
    {"pyrlk",      "PyrLK",                "Pyramidal Lucas-Kanade (OpenCV)", dense, nullptr, nullptr, false, false, false, pair, fromSampleToMatch, pyrlkPass},
};

// The motion vectors of the video's own encoder (methods/codec_vectors_pass.h).
constexpr MethodRow codecMethods[] = {
    // key      caption          menu caption                    family grid     block    classic stats  counts loading drawing                       pass
    {"codec", "Codec vectors", "Codec vectors (the video's own)", codec, nullptr, nullptr, false, false, false, pair, fromMatchCentreToBlockCentre, codecVectorsPass},
};
// clang-format on

// A block search keeps the statistics and counts of the pixel searches and
// draws from the centre of its match to the centre of its block.
MethodRow blockRow(const BlockMethod& b)
{
    return {b.key.data(), b.programName.data(), b.menuCaption.data(), block, nullptr, &b, b.classic, true, true, pair,
            fromMatchCentreToBlockCentre, blockSearchPass};
}

const std::vector<MethodRow>& rows()
{
    static const std::vector<MethodRow> all = [] {
        std::vector<MethodRow> r(std::begin(pixelMethods), std::end(pixelMethods));
        for (const BlockMethod& b : blockMethods()) r.push_back(blockRow(b));
        r.insert(r.end(), std::begin(denseMethods), std::end(denseMethods));
        r.insert(r.end(), std::begin(codecMethods), std::end(codecMethods));
        return r;
    }();
    return all;
}

} // namespace

std::span<const MethodRow> methodRegistry() { return rows(); }

MethodRow importedMethodRow(const char* name)
{
    return {name, name, name, imported, nullptr, nullptr, false, false, false, pair, fromSampleToMatch, importedFieldPass};
}

const MethodRow* findMethodRow(std::string_view key)
{
    for (const MethodRow& r : rows())
        if (key == r.key) return &r;
    return nullptr;
}
