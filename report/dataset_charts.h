// The charts of a data set: for each measure one chart, a row per method
// (grouped by family, in the order of report/method_style.h's family
// table, the methods of a family in the order they ran) with the mean over
// the data set (as the benchmark's table gives it) and the spread of the
// pairs from the lowest to the highest pair's figure.
#pragma once

#include "report/benchmark_table.h"

#include <string>
#include <vector>

struct DataSetChart {
    std::string id;
    std::string svg;
    std::string csv; // method,mean,lowest,highest,pairs
};

// Every chart whose measure some method has.
std::vector<DataSetChart> dataSetCharts(const std::vector<BenchmarkRow>& rows);

// How to read them, for the note under the charts.
extern const char* const dataSetChartsNote;
