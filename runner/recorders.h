// What the runner writes while a method runs: the vectors of every sample
// (CSV), the figures of every pass (CSV), the labels after every tick (JSON
// Lines) and the panel after every pass (PNG).
#pragma once

#include "core/pass_metrics.h"
#include "core/vector_field.h"
#include "presentation/labels.h"

#include <QImage>

#include <cstdio>
#include <string>

// A text file the runner writes, or standard output for "-".
class OutputFile {
public:
    ~OutputFile();
    bool open(const std::string& path);
    bool isOpen() const { return out_ != nullptr; }
    void write(const std::string& text);

private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
};

// One CSV row per sample: pass,x,y,mx,my,drawn; with cells (variable
// block sizes) also width,height, the size of the sample's cell.
class VectorRecorder {
public:
    // cells: each sample's cell size written too (variable block sizes);
    // grid: a dense flow's pixels written, every grid-th from (grid / 2, grid / 2).
    bool open(const std::string& path, bool cells = false, int grid = 8);
    void writePass(const VectorField& field);

private:
    OutputFile file_;
    bool cells_ = false;
    int grid_ = 8;
};

// One CSV row per pass, the columns of metricsHeader.
class MetricsRecorder {
public:
    bool open(const std::string& path);
    void writePass(const PassMetrics& metrics);

private:
    OutputFile file_;
};

// One JSON object: the tick number, the frame index and the eight statistic
// labels as a form shows them after the tick (the run's captions over those
// that `before` left).
std::string labelLine(int tick, int32_t frameIndex, const LabelModel& labels, const LabelModel& before);

// JSON string literal of a UTF-8 text.
std::string jsonString(const std::string& text);

// Saves panel as dir/name; false when it cannot be written.
bool savePanel(const QImage& panel, const std::string& dir, const std::string& name);
