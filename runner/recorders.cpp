#include "runner/recorders.h"

#include "app/Unit1.h"
#include "panel/vector_panel.h"

#include <QDir>

SampleRecorder::~SampleRecorder()
{
    passObserver = nullptr;
    if (ownsFile_) std::fclose(out_);
    else if (out_) std::fflush(out_);
}

bool SampleRecorder::open(const std::string& path)
{
    if (path == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(path.c_str(), "w");
        ownsFile_ = out_ != nullptr;
    }
    if (out_) std::fputs("pass,x,y,mx,my,drawn\n", out_);
    return out_ != nullptr;
}

void SampleRecorder::SampleDone(int32_t pass, int32_t x, int32_t y, int32_t mx, int32_t my, bool drawn)
{
    drawn_ += drawn;
    if (out_) std::fprintf(out_, "%d,%d,%d,%d,%d,%d\n", pass, x, y, mx, my, drawn ? 1 : 0);
}

int SampleRecorder::takeDrawnCount()
{
    const int n = drawn_;
    drawn_ = 0;
    return n;
}

LabelRecorder::~LabelRecorder()
{
    if (out_) std::fclose(out_);
}

bool LabelRecorder::open(const std::string& path)
{
    out_ = std::fopen(path.c_str(), "w");
    return out_ != nullptr;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void LabelRecorder::writeTick(int tick)
{
    if (!out_) return;
    const std::pair<const char*, TLabel*> labels[] = {
        {"Label5", Form1->Label5},   {"Label6", Form1->Label6},   {"Label9", Form1->Label9},
        {"Label12", Form1->Label12}, {"Label14", Form1->Label14}, {"Label15", Form1->Label15},
        {"Label17", Form1->Label17}, {"Label18", Form1->Label18},
    };
    std::string line = "{\"tick\": " + std::to_string(tick) + ", \"frameIndex\": " + std::to_string(RunState.frameIndex);
    for (const auto& [name, label] : labels) line += std::string(", \"") + name + "\": " + jsonString(label->Caption());
    line += "}\n";
    std::fputs(line.c_str(), out_);
}

bool savePanel(const std::string& dir, const std::string& name)
{
    return panelSnapshot().save(QDir(QString::fromStdString(dir)).filePath(QString::fromStdString(name)), "PNG");
}
