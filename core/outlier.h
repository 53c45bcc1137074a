// The one outlier rule of the quality measures, sampled and dense alike
// (KITTI's Fl): an estimate whose end-point error exceeds 3 px and 5 % of
// the length of the true motion (tu, tv).
#pragma once

#include <cmath>

inline bool isOutlier(double epe, double tu, double tv)
{
    return epe > 3.0 && epe > 0.05 * std::sqrt(tu * tu + tv * tv);
}
