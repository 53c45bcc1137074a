// The end of a sample in every method: its entry in the field, from the
// state's fields (sampleX, sampleY, matchPos).
#pragma once

#include "core/vector_field.h"
#include "store/work_store.h"

#include <cstdint>

inline void recordSample(WorkStore& w, bool drawn, int32_t points, int64_t cost, CellRect cell)
{
    const TRunState& s = w.state;
    w.field.samples.push_back({s.sampleX, s.sampleY, s.matchPos[0], s.matchPos[1], drawn, points, cost, cell});
}

// The square of side 5 centred on the sample: the pixels NTSS and TSS stand for.
inline CellRect pixelSearchCell(int32_t x, int32_t y) { return {x - 2, y - 2, 5, 5}; }
