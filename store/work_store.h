// The working memory of one run's methods: the run's totals, the planes its
// method asked for and the samples of the last pass. Each run owns one (or
// is lent one that no other run uses meanwhile), so two runs never share a
// value; a search's own loop values live in the search.
#pragma once

#include "blocks/block_history.h"
#include "core/luma_interpolation.h"
#include "core/vector_field.h"
#include "store/method_work.h"
#include "store/run_totals.h"
#include "store/work_planes.h"

struct WorkStore {
    RunTotals state{};
    WorkPlanes planes;
    // The samples of the last pass, in visiting order.
    VectorField field;
    // The block search's vectors of the last passes (EPZS and UMH start
    // from them).
    BlockHistory blockHistory;
    // The reference's half samples, for block searches refined below the pixel.
    HalfSamplePlanes halfSamples;
    // The dense flow methods' own memory (store/method_work.h).
    std::unique_ptr<MethodWork> methodWork;
};
