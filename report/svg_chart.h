// Our small SVG chart writer: a line chart (one line per series) and a
// scatter chart of labelled points, each with axes, ticks, axis labels with
// units and a legend, as inline SVG for a page that needs no script.
//
// Every marker carries its figures in a machine-readable form:
// data-series (the series key), data-x and data-y (formatMetric of the value)
// and a <title> a browser shows on hover. A value that is not finite (an
// infinite PSNR) is pinned to the edge of the plot with an open triangle.
#pragma once

#include <string>
#include <vector>

struct ChartPoint {
    double x = 0;
    double y = 0;
};

struct ChartSeries {
    std::string key;    // machine-readable (data-series)
    std::string name;   // for the legend
    std::string colour; // a CSS colour, e.g. "#1f77b4"
    std::vector<ChartPoint> points;
    std::string marker = "circle"; // a shape of markerElement (report/method_style.h)
    bool dashed = false;
};

struct ChartAxes {
    std::string id;     // the chart's data-chart attribute
    std::string title;
    std::string xLabel; // with its unit, e.g. "pass (frame k of the pair k, k + 1)"
    std::string yLabel; // e.g. "prediction PSNR (dB)"
    std::string xUnit;  // after a value in a point's title, e.g. "" or " dB"
    std::string yUnit;
};

struct LineChart {
    ChartAxes axes;
    // A dotted grey line under the series (e.g. the zero-motion PSNR of
    // every pass), named in the legend; none when empty.
    std::string referenceName;
    std::vector<ChartPoint> reference;
    bool integerX = true;   // ticks on whole numbers only (passes)
    bool yFromZero = false; // the y axis starts at 0 (counts)
    bool logY = false;      // a logarithmic y axis (counts over decades; linear when a value is not above 0)
    std::vector<ChartSeries> series;
};

struct LabelledPoint {
    std::string key;
    std::string label;
    std::string colour;
    double x = 0;
    double y = 0;
    std::string marker = "circle";
    std::string group; // its panel where the chart has panels (a method's family)
};

struct ScatterChart {
    ChartAxes axes;
    bool xFromZero = false; // the x axis starts at 0 (counts)
    bool yFromZero = false; // the y axis starts at 0 (errors)
    bool logX = false;      // a logarithmic x axis (costs over decades)
    // Outliers on y (outlierValues) are drawn at the top edge with their
    // value, so that one method does not squeeze the others; 0: never.
    double clipBeyond = 0;
    // A panel to a group, one above the other over the same x axis, where
    // the whole y span is more than this many times a group's own (a group
    // of three points or more); 0: never.
    double panelsBeyond = 0;
    std::vector<LabelledPoint> points;
};

// Labels go beside their points where they overlap no marker, no other
// label and stay in the plot (the first of eight places around the point,
// then the same a line further out on a leader); a label that fits nowhere
// is left out and its point named in a legend under the chart instead.

// Which of values are outliers by the charts' rule: the largest values when
// each is more than k times the next largest below it, at most a third of
// them (and never a value at or below 0).
std::vector<bool> outlierValues(const std::vector<double>& values, double k);

// The width of a text at 12 px in Liberation Sans, rounded up (a label's
// room without a browser to measure it).
double textWidth(const std::string& text);

std::string lineChartSvg(const LineChart& chart);
std::string scatterChartSvg(const ScatterChart& chart);

// Ticks from lo to hi: steps of 1, 2 or 5 times a power of ten, about five
// of them, the ends rounded outwards to a step (whole steps when integer).
struct AxisTicks {
    double lo = 0, hi = 1, step = 1;
};
AxisTicks niceTicks(double lo, double hi, bool integer = false);
// A tick's value with the decimals its step needs (0 rather than -0.0).
std::string tickText(double value, double step);
