#include "core/method_registry.h"

#include "methods/block_passes.h"
#include "methods/methods.h"

#include <algorithm>

namespace {

using enum FrameLoading;
using enum VectorDrawing;

// clang-format off
const MethodRow rows[] = {
    // key           caption          grid              classic stats  counts loading      drawing                       pass
    {"ntss",       "NTSS",          &ntssGrid,        false, true,  true,  pair,        fromSampleToMatch,            ntssPass},
    {"tss",        "TSS",           &tssGrid,         false, true,  true,  alternating, fromSampleToMatch,            tssPass},
    {"full",       "Full Search",   &fullSearchGrid,  false, false, true,  pair,        fromMatchToSample,            fullSearchPass},
    {"flow",       "Optical Flow",  &opticalFlowGrid, false, false, false, pair,        fromSampleToMatch,            opticalFlowPass},
    {"es",         "ES",            nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"block-tss",  "Block TSS",     nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"block-ntss", "Block NTSS",    nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"ses",        "SES",           nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"4ss",        "4SS",           nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"ds",         "DS",            nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"hexbs",      "HEXBS",         nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
    {"arps",       "ARPS",          nullptr,          true,  true,  true,  pair,        fromMatchCentreToBlockCentre, blockSearchPass},
};
// clang-format on

} // namespace

std::span<const MethodRow> methodRegistry() { return rows; }

const MethodRow* findMethodRow(const std::string& key)
{
    for (const MethodRow& r : rows)
        if (key == r.key) return &r;
    return nullptr;
}

void reservePassField()
{
    size_t most = 0;
    for (const MethodRow& r : rows)
        if (r.grid) most = std::max(most, size_t(r.grid->samples()));
    passField.samples.reserve(most);
}
