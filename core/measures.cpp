/*
 * Reads a table row's value from a pass or from a run's means, turns it into text for people, and
 * words how a set of figures is rounded. Values stay optional until they become text; a dense
 * figure can also be present but NaN, which prints as "-" as well. Some run means are found by the
 * row's address, so callers should hold references to table rows, not copies.
 */
#include "core/measures.h"

#include "core/number_text.h"

#include <algorithm>

#include <stdexcept>
#include <string_view>
#include <vector>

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
    // A row without a RunMeans field is found by address, and its index picks the mean: left_out,
    // at index 30, reads byMeasure[30].
    const std::span<const Measure> rows = measures();
    for (size_t i = 0; i < rows.size() && i < r.byMeasure.size(); ++i)
        if (&rows[i] == this) return r.byMeasure[i];
    return std::nullopt; // a copy of a row, or means made without the table
}

std::string Measure::text(const std::optional<double>& value) const
{
    // A missing precision reads "1" here, not "-".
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

std::string figuresStatement(std::span<const StatedFigure> figures)
{
    struct Group {
        std::string unit;
        int decimals;
        bool fraction;
        std::vector<std::string> headings;
    };
    std::vector<Group> groups;
    for (const StatedFigure& f : figures) {
        // Units such as " px" start with a space for captions; it is dropped because " in " below
        // brings its own.
        std::string_view unit = f.measure->unit;
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        const int decimals = f.decimals >= 0 ? f.decimals : f.measure->decimals;
        const bool fraction = f.measure->fraction;
        auto same = [&](const Group& g) { return g.unit == unit && g.decimals == decimals && g.fraction == fraction; };
        auto it = std::find_if(groups.begin(), groups.end(), same);
        if (it == groups.end()) it = groups.insert(groups.end(), {std::string(unit), decimals, fraction, {}});
        it->headings.push_back(f.heading);
    }
    std::string out;
    for (const Group& g : groups) {
        if (!out.empty()) out += "; ";
        // Three headings join as "A, B and C"; a lone heading takes no joiner, as the first-item
        // test comes before the last-item one.
        for (size_t i = 0; i < g.headings.size(); ++i)
            out += (i == 0 ? "" : i + 1 == g.headings.size() ? " and " : ", ") + g.headings[i];
        if (!g.unit.empty()) out += " in " + g.unit;
        if (g.fraction)
            out += " as a fraction of a pixel (float: continuous)";
        else
            out += " to " + std::to_string(g.decimals) + (g.decimals == 1 ? " decimal" : " decimals");
    }
    return out;
}
