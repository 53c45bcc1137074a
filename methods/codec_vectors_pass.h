// The method codec: the motion vectors the video's encoder chose, as its
// decoder exports them with frame k + 1 (core/codec_vectors.h), made into
// a backward block field: p the top-left of a block of frame k + 1 in the
// partition the encoder chose (16 x 16, 16 x 8, 8 x 16, 8 x 8; H.264's
// smaller partitions come as the 8 x 8 around them, with the vector of
// their first 4 x 4, as FFmpeg exports them), q its match in frame k to the
// quarter pixel. Cells are clipped to the frame; blocks of intra prediction
// have no sample.
//
// When frame k + 1's blocks are not its motion from frame k (an intra
// frame, a B-frame, a P-frame with an older reference, a source that is no
// coded video) the field has no sample and says why in withoutVectors: the
// pass is left out of the run's means, not scored as no motion.
#pragma once

#include "methods/method_pass.h"

void codecVectorsPass(WorkStore& w, const PassInput& in);
