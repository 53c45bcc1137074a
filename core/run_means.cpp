#include "core/run_means.h"

#include "core/measures.h"

#include <algorithm>

RunMeanSums::RunMeanSums() : sums_(measures().size()) {}

void RunMeanSums::add(const PassMetrics& p)
{
    ++passes_;
    if (p.withoutVectors) {
        ++passesWithoutVectors_;
        return;
    }
    const std::span<const Measure> rows = measures();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Measure& m = rows[i];
        if (m.mean == RunMean::pixels || m.mean == RunMean::derived) continue;
        const std::optional<double> v = m.of(p);
        if (!v) continue;
        Sum& s = sums_[i];
        if (m.mean == RunMean::finest) {
            s.total = s.count ? std::max(s.total, *v) : *v;
        } else if (m.mean == RunMean::samples || m.mean == RunMean::blocks) {
            const double weight = double(m.mean == RunMean::blocks ? p.perBlock() : p.samples);
            s.total += *v * weight;
            s.weight += weight;
        } else {
            s.total += *v;
        }
        ++s.count;
    }
    if (p.dense) {
        dense_ = dense_.value_or(DenseQuality{});
        dense_->add(*p.dense);
    }
}

RunMeans RunMeanSums::means() const
{
    RunMeans r;
    r.passes = passes_;
    r.passesWithoutVectors = passesWithoutVectors_;
    r.dense = dense_;
    const std::span<const Measure> rows = measures();
    r.byMeasure.resize(rows.size());
    auto set = [&](size_t i, std::optional<double> v) {
        r.byMeasure[i] = v;
        if (rows[i].run) r.*rows[i].run = v;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Measure& m = rows[i];
        const Sum& s = sums_[i];
        if (m.mean == RunMean::pixels)
            set(i, dense_ ? std::optional(m.ofDense(*dense_)) : std::nullopt);
        else if (m.mean == RunMean::derived || s.count == 0)
            continue;
        else if (m.mean == RunMean::finest)
            set(i, s.total);
        else if (m.mean == RunMean::samples || m.mean == RunMean::blocks) {
            if (s.weight > 0) set(i, s.total / s.weight);
        } else
            set(i, s.total / s.count);
    }
    // Figures of the other means, once those are known.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mean == RunMean::derived) set(i, rows[i].ofMeans(r));
    return r;
}

RunMeans runMeans(const std::vector<PassMetrics>& passes)
{
    RunMeanSums sums;
    for (const PassMetrics& p : passes) sums.add(p);
    return sums.means();
}
