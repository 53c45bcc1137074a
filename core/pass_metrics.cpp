#include "core/pass_metrics.h"

#include <cmath>

const char* const metricsHeader =
    "method,pass,samples,points,mean_length,psnr,psnr_zero,epe,outliers,ms,"
    "dense_epe,dense_ae,fl_all,px1,px3,px5,"
    "dense_epe_noc,dense_ae_noc,fl_noc,px1_noc,px3_noc,px5_noc,"
    "dense_epe_occ,dense_ae_occ,fl_occ,px1_occ,px3_occ,px5_occ,"
    "density,covered_once,covered_more,covered_never,precision,search_ms";

namespace {

// The figures after ms, in the header's order; NaN (an empty cell) without
// truth, for the occluded / non-occluded parts without an occlusion mask
// and for the coverage of forward fields.
std::vector<double> denseFigures(const std::optional<DenseQuality>& dense)
{
    const double none = std::nan("");
    std::vector<double> f;
    for (const DenseRegion r : {DenseRegion::all, DenseRegion::nonOccluded, DenseRegion::occluded}) {
        const bool shown = dense && (r == DenseRegion::all || dense->occlusionMask);
        const DenseSums s = shown ? (*dense)[r] : DenseSums{}; // no pixels: NaN throughout
        f.insert(f.end(), {s.meanEpe(), s.meanAngle(), s.share(&DenseSums::fl), s.share(&DenseSums::px1),
                           s.share(&DenseSums::px3), s.share(&DenseSums::px5)});
    }
    f.push_back(dense ? dense->density() : none);
    for (int64_t DenseQuality::*n : {&DenseQuality::coveredOnce, &DenseQuality::coveredMore, &DenseQuality::coveredNever})
        f.push_back(dense && dense->backward ? dense->coveredShare(n) : none);
    return f;
}

} // namespace

std::vector<std::string> metricsCells(const PassMetrics& m)
{
    std::vector<std::string> cells = {m.method,
            std::to_string(m.pass),
            std::to_string(m.samples),
            formatMetric(m.points),
            formatMetric(m.meanLength),
            formatMetric(m.psnr),
            formatMetric(m.psnrZero),
            formatMetric(m.epe),
            formatMetric(m.outliers),
            formatMetric(m.ms)};
    for (double v : denseFigures(m.dense)) cells.push_back(formatMetric(v));
    cells.push_back(std::to_string(m.precision));
    cells.push_back(formatMetric(m.searchMs));
    return cells;
}

std::string metricsRow(const PassMetrics& m)
{
    const std::vector<std::string> cells = metricsCells(m);
    std::string row = cells[0];
    for (size_t i = 1; i < cells.size(); ++i) row += "," + cells[i];
    return row;
}
