// --report DIR: the page of a whole run, from what the runs left.
#pragma once

#include "runner/method_run.h"

#include <string>
#include <vector>

// Writes dir/index.html for results (their pictures are already beside it).
// Raises EFOpenError naming the file when it cannot be written.
void writeRunReport(const std::string& dir, const RunnerOptions& options, const std::string& count,
                    const std::string& commandLine, const std::vector<MethodResult>& results);

// The page of several sequences: the benchmark's tables and chart from rows,
// and the charts and pictures of every run (results, in rows' order).
void writeDataSetReport(const std::string& dir, const RunnerOptions& options, const std::string& commandLine,
                        const std::vector<BenchmarkRow>& rows, const std::vector<MethodResult>& results);
