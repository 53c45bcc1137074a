// The classic macroblock searches (blocks/) as passes of the program: the
// block of frame T + 1 at p is matched at q in frame T (with the forward
// direction the block of T in T + 1), on the frames' luma at
// their own size, with the run's block size and search range.
#pragma once

#include "methods/method_pass.h"
#include "store/work_store.h"

// The pass of the block search in.blockMethod. Besides the field it leaves
// the pass's sample count and search points in the state, as the pixel
// searches do, for the statistic labels.
void blockSearchPass(WorkStore& w, const PassInput& in);
