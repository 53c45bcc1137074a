// FFmpeg's own block searches, through libavfilter's mestimate filter, as the
// reference the tests and the bench hold mecompare's TDLS, EPZS and UMH (and
// the classic searches) to.
#pragma once

#include <string>
#include <vector>

// One block of a pair (k, k + 1): its top-left corner (x, y) in frame k + 1
// and the top-left corner (mx, my) of its match in frame k, as mecompare's
// block fields have them.
struct MestimateBlock {
    int x, y, mx, my;
    friend bool operator==(const MestimateBlock&, const MestimateBlock&) = default;
};

// Runs "movie=path,mestimate=method:mb_size=block:search_param=range" and
// returns the blocks of the pairs (0, 1), (1, 2), ... in raster order: the
// whole blocks alone, as the filter searches no partial block. The
// filter sends frame k on once frame k + 1 has come, with the vectors of its
// match in frame k - 1 (side data source -1); its first frame is frame 0
// against itself, which is left out, and the last frame never comes out, so
// n frames give n - 2 pairs. method: FFmpeg's name (esa, tss, tdls, ntss,
// fss, ds, hexbs, epzs, umh). Throws std::runtime_error saying what failed.
std::vector<std::vector<MestimateBlock>> ffmpegMestimate(const std::string& path, const std::string& method,
                                                         int block, int range);
