// The per-block search of each method, one file each.
#pragma once

#include "blocks/candidate_search.h"

BlockMatch searchExhaustive(CandidateSearch& s);    // es.cpp
BlockMatch searchThreeStep(CandidateSearch& s);     // tss.cpp
BlockMatch searchNewThreeStep(CandidateSearch& s);  // ntss.cpp
BlockMatch searchSimpleEfficient(CandidateSearch& s); // ses.cpp
BlockMatch searchFourStep(CandidateSearch& s);      // four_step.cpp
BlockMatch searchDiamond(CandidateSearch& s);       // diamond.cpp
BlockMatch searchHexagon(CandidateSearch& s);       // hexagon.cpp
BlockMatch searchRood(CandidateSearch& s);          // arps.cpp
BlockMatch searchLogarithmic(CandidateSearch& s);   // tdls.cpp
BlockMatch searchPredictiveZonal(CandidateSearch& s); // epzs.cpp
BlockMatch searchMultiHexagon(CandidateSearch& s);  // umh.cpp

// The first step size of the three-step family: the largest power of two
// not above (p + 1) / 2 (4 for p = 7).
int firstStepSize(int range);

// Unit patterns in raster order, the centre at its place.
inline constexpr Displacement squarePattern[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
inline constexpr Displacement smallDiamondPattern[] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};

// pattern repeated around its winner, from best, until its centre wins. No
// step limit: the window bounds the walk, and every move lowers the cost or,
// at equal cost, goes nearer (0, 0) (centre ties) or earlier in raster
// order, so the walk ends.
inline BlockMatch walkUntilCentreWins(CandidateSearch& s, BlockMatch best, std::span<const Displacement> pattern)
{
    for (;;) {
        const BlockMatch next = s.step(best.d, pattern);
        if (next.d == best.d) return best;
        best = next;
    }
}
