#include "runner/recorders.h"

#include "core/exceptions.h"
#include "report/report_pictures.h"

#include <fmt/format.h>

#include <algorithm>

OutputFile::~OutputFile()
{
    if (ownsFile_)
        std::fclose(out_);
    else if (out_)
        std::fflush(out_);
}

bool OutputFile::open(const std::string& path)
{
    if (path == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(path.c_str(), "w");
        ownsFile_ = out_ != nullptr;
    }
    return out_ != nullptr;
}

void OutputFile::write(const std::string& text)
{
    if (out_) std::fputs(text.c_str(), out_);
}

bool VectorRecorder::open(const std::string& path, bool cells, int grid)
{
    grid_ = std::max(grid, 1);
    if (!file_.open(path)) return false;
    cells_ = cells;
    file_.write(cells ? "pass,x,y,mx,my,drawn,width,height\n" : "pass,x,y,mx,my,drawn\n");
    return true;
}

void VectorRecorder::writePass(const VectorField& field)
{
    if (!file_.isOpen()) return;
    std::string rows;
    rows.reserve(size_t(field.sampleCount()) * 24);
    auto out = std::back_inserter(rows);
    // Refined vectors: q with its fraction, the shortest exact text (12.25, 12.5, 12).
    const bool fractional = field.subpel != 1; // quarter, half or continuous
    // A dense flow's field (a sample per pixel) on a grid, every grid-th
    // pixel from (grid / 2, grid / 2): by default the 8 of the panel's
    // arrows, from (4, 4); 1 writes every pixel (the whole field is its
    // .flo too). Samples standing for larger cells (pyrlk's windows) are
    // all written.
    const bool dense = field.subpel == 0;
    const int half = grid_ / 2;
    field.forEachSample([&](const FieldSample& s) {
        if (dense && s.cell.width * int64_t(s.cell.height) <= 1 && (s.x % grid_ != half || s.y % grid_ != half))
            return;
        if (fractional)
            fmt::format_to(out, "{},{},{},{},{},{}", field.pass, s.x, s.y, formatMetric(VectorField::matchX(s)),
                           formatMetric(VectorField::matchY(s)), s.drawn ? 1 : 0);
        else
            fmt::format_to(out, "{},{},{},{},{},{}", field.pass, s.x, s.y, s.mx, s.my, s.drawn ? 1 : 0);
        if (cells_) fmt::format_to(out, ",{},{}", s.cell.width, s.cell.height);
        rows += '\n';
    });
    file_.write(rows);
}

bool MetricsRecorder::open(const std::string& path)
{
    if (!file_.open(path)) return false;
    file_.write(std::string(metricsHeader) + "\n");
    return true;
}

void MetricsRecorder::writePass(const PassMetrics& metrics) { file_.write(metricsRow(metrics) + "\n"); }

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string labelLine(int tick, int32_t frameIndex, const LabelModel& labels, const LabelModel& before)
{
    std::string line = "{\"tick\": " + std::to_string(tick) + ", \"frameIndex\": " + std::to_string(frameIndex);
    for (int i = 0; i < statisticLabels; ++i)
        line += std::string(", \"") + statisticLabelNames[i] + "\": " + jsonString(labels.shown(LabelId(i), before));
    return line + "}\n";
}

bool savePanel(const QImage& panel, const std::string& dir, const std::string& name)
{
    try {
        writePicture(dir, name, panel);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
