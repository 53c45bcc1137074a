#include "core/measures.h"

#include "core/number_text.h"

#include <stdexcept>

std::optional<double> Measure::of(const PassMetrics& pass) const
{
    if (ofDense) return pass.dense ? std::optional(ofDense(*pass.dense)) : std::nullopt;
    return ofPass(pass);
}

std::optional<double> Measure::of(const RunMeans& r) const
{
    // The dense sums may have been added up otherwise (a benchmark's rows).
    if (mean == RunMean::pixels) return r.dense ? std::optional(ofDense(*r.dense)) : std::nullopt;
    const size_t i = size_t(this - measures().data());
    return i < r.byMeasure.size() ? r.byMeasure[i] : std::nullopt;
}

std::string Measure::text(const std::optional<double>& value) const
{
    if (fraction) return precisionText(value ? int(*value) : 1);
    return fixedText(value, decimals, factor);
}

std::string Measure::caption(const std::optional<double>& value) const
{
    if (!value || fraction) return text(value);
    return fixedText(*value, decimals, unit, factor);
}

const Measure& measureNamed(std::string_view key)
{
    for (const Measure& m : measures())
        if (key == m.key) return m;
    throw std::out_of_range("no measure \"" + std::string(key) + "\"");
}
