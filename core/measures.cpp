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
    if (run) return r.*run;
    const std::span<const Measure> rows = measures();
    for (size_t i = 0; i < rows.size() && i < r.byMeasure.size(); ++i)
        if (&rows[i] == this) return r.byMeasure[i];
    return std::nullopt; // a copy of a row, or means made without the table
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
