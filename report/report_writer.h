// The report of a run: DIR/index.html, one self-contained page (inline CSS
// and SVG, no script, nothing fetched) with what was run, the comparison
// table, charts of the passes' figures and one pass's pictures.
//
// The charts plot the figures of --metrics as they are; the page also lists
// every pass's row exactly as --metrics writes it (metricsRow), and each
// chart marker carries its values as data-x / data-y (formatMetric).
// The cost-against-quality chart plots each method's runMeans (points and
// PSNR; a method that counts no points is left out), the numbers of the
// comparison table; beside it the rate against quality (bits per block and
// PSNR). A data set's page has no charts over the passes: its charts are a
// method's mean and the spread of its pairs (report/dataset_charts.h), and
// its two standard charts plot the means over the data set.
#pragma once

#include "core/method_family.h"
#include "core/pass_metrics.h"
#include "report/benchmark_table.h"

#include <map>
#include <string>
#include <vector>

// Files beside index.html (names relative to its folder).
struct ReportPictures {
    // The picture of each view by the view's key (views/view_table.h); a view
    // without one is left out.
    std::map<std::string, std::string> files;
    int pass = -1;     // the pass they show; -1: not said (the first)
    double scale = 0;  // the length the colours and arrows scale to, px; 0: not said
};

struct ReportMethod {
    std::string key;     // e.g. "ntss"
    std::string caption; // as the window's menu names it
    std::vector<PassMetrics> passes;
    ReportPictures firstPass; // the pictures of the pass the report shows (the first unless said)
    bool pixelMethod = false; // of the window's pixel methods: drawn dashed, charted apart where scales differ
    MethodFamily family = MethodFamily::block; // its family (core/method_family.h), for grouping and markers
};

// One sequence's pictures: one pair for every method, at one scale, with
// the truth's own pictures beside them.
struct ReportPictureSet {
    std::string sequence;     // its name; "" for a single input
    int pass = -1;            // the pair every method is pictured at
    double scale = 0;         // px: the flow colours' full colour and the arrows' longest
    std::string scaleRule;    // how that scale was chosen, a sentence
    ReportPictures truth;     // the truth's pictures (views drawn from the truth alone); none without truth
    std::vector<size_t> methods; // the rows, into ReportInput::methods
    bool outlined = false;    // a picture outlines the region its method searched
    bool beyondPanel = false; // the frames are larger than the window's 352 x 288 vector panel
};

struct ReportInput {
    std::string input;   // the folder or video
    std::string count;   // the count of frame pairs as given
    std::string options; // the command line or option text
    std::string date;    // when it was run, e.g. "2026-12-16 01:20 UTC"
    std::string version; // the program's version
    std::string libraries; // the libraries methods call, e.g. "OpenCV 4.6.0 (one thread)"; none: left out
    std::vector<std::string> tableHeader;            // the comparison table,
    std::vector<std::vector<std::string>> tableRows; // as on standard output
    std::vector<std::string> tableNotes; // the lines above it: direction, rounding and units
    std::vector<ReportMethod> methods;
    // Several sequences: a row per sequence and method (the comparison table
    // is then left out for the benchmark's tables, and the charts are the
    // data set's).
    std::vector<BenchmarkRow> benchmark;
    // The pictures by sequence; none: every method's firstPass as one set.
    std::vector<ReportPictureSet> pictureSets;
    std::string picturesLeftOut; // a sentence on the sequences not pictured ("" for none)
};

// Creates dir if needed and writes dir/index.html. Raises EFOpenError naming
// the file when it cannot be written.
void writeReport(const std::string& dir, const ReportInput& input);

// The page itself (what writeReport writes).
std::string reportHtml(const ReportInput& input);

// Each chart of the page; writeReport also writes it beside the page as
// chart-ID.svg and its data as chart-ID.csv.
struct ReportChart {
    std::string id;
    std::string svg;
    std::string csv;  // a header line, then one row per marker: method,x,y
    std::string note; // HTML under the chart
};
std::vector<ReportChart> reportCharts(const ReportInput& input);
