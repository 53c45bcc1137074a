// A chart of one measure over a data set: a row per method, its mean as
// the method's marker and the spread of its pairs (the lowest to the
// highest pair) as a line through it, the methods grouped by family under
// the family's name. The names at the left, each with its marker, are the
// chart's legend.
//
// The axis: linear from 0 (or over the values when they may be negative);
// logarithmic when the measure allows it, every value is above 0 and they
// span more than logBeyond; a family of its own axis (a panel) when the
// families' medians differ by more than panelsBeyond; rows whose highest
// pair is an outlier (outlierValues, k = 3) are left out of the axis, their
// line drawn to the edge and their value written beside it.
#pragma once

#include "report/svg_chart.h"

#include <string>
#include <vector>

struct RangeRow {
    std::string key, name, colour, marker, family;
    double mean = 0, lo = 0, hi = 0; // the mean and the lowest and highest pair
    int pairs = 0;
};

struct RangeChart {
    ChartAxes axes;          // xLabel: the measure and its unit; yLabel unused
    bool fromZero = true;    // the axis starts at 0 (errors, counts)
    double logBeyond = 0;    // 0: never logarithmic
    double panelsBeyond = 5; // 0: one axis for every family
    double clipBeyond = 3;   // outliers by this factor; 0: never
    std::vector<RangeRow> rows; // grouped by family, in the order shown
};

std::string rangeChartSvg(const RangeChart& chart);
