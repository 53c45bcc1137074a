// Variable block sizes, as an H.264 encoder chooses them (ITU-T H.264,
// clause 7.4.5, Tables 7-13 and 7-17). Each 16 x 16 macroblock, in raster
// order, is searched as 16 x 16, as two 16 x 8, as two 8 x 16 and as four
// 8 x 8 partitions; with 4 x 4 partitions each 8 x 8 also as two 8 x 4, two
// 4 x 8 and four 4 x 4 sub-partitions. Every part is searched by the pass's
// block search over the macroblock's window (the candidates that keep the
// whole macroblock inside frame T, so that every partition chooses among the
// same displacements), its predictor p by the rule for its shape
// (blocks/vector_predictor.h) from the neighbouring parts A, B, C, D already
// coded, found on a grid of 4 x 4 cells as the standard finds them
// (clause 6.4.11.7: C is unavailable when its cell is not yet coded, in a
// later macroblock or a later part of this one).
//
// With params.subpel 2 or 4 each part's integer match is refined as a
// whole block's is (blocks/subpel_refine.h), the part moved by a candidate
// inside the frame, before the next part is predicted from it.
// A part's J is D + lambda * R(mvd): its SAD (or the SAD or SATD of its
// refined match) and the bits of its vector's difference from p
// (blocks/block_cost.h); a partition's J the sum of its
// parts' plus lambda times the bits of its P-slice mb_type as ue(v)
// (16 x 16: 1, 16 x 8, 8 x 16 and 8 x 8: 3) and, for 8 x 8, of each 8 x 8's
// sub_mb_type (8 x 8: 1; 8 x 4, 4 x 8, 4 x 4: 3). Each 8 x 8 keeps its
// sub-partition of least J in turn (the later ones predicted from it), and
// the macroblock keeps the partition of least J, the first in the order
// above among equals. lambda is params.cost.lambda whatever the cost: with
// the plain SAD the parts' searches minimise the SAD alone and the choice
// still weighs the bits (the runner's lambda of --qp), which it could not do
// without one (the finest partition would nearly always win).
//
// The field holds the chosen parts of each macroblock in coding order
// (partitions, then each 8 x 8's sub-partitions), each a sample with its
// cell; points: every candidate every part of every partition costed, all
// on the macroblock's first sample; bits: the part's mvd, and partitionBits
// the mb_type bits on the macroblock's first sample and the sub_mb_type
// bits on each 8 x 8's first; the field's macroblocks the count.
// The predictive searches' history (block_history.h) holds per macroblock
// the 16 x 16 partition's vector.
#pragma once

#include "blocks/block_search.h"

class BlockHistory;
class CandidateSearch;
class SubpelRefiner;

// One pass over the whole macroblocks of current, with search started for
// the pass (16 x 16 blocks, its cost and history set); refiner: started for
// the pass when params.subpel is 2 or 4, else null; out: its header set and
// its samples started (VectorField::startSamples), the parts appended.
void searchPartitionedPass(const BlockMethod& method, CandidateSearch& search, const LumaView& reference,
                           const LumaView& current, const BlockParams& params, SadPath path,
                           BlockHistory* history, SubpelRefiner* refiner, VectorField& out);
