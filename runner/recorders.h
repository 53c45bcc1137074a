// What the runner writes while a method runs: the vectors of every sample
// (CSV), the labels after every tick (JSON Lines) and the panel after every
// pass (PNG).
#pragma once

#include "panel/pass_observer.h"

#include <cstdio>
#include <string>

// Sees every sample through the pass observer hook: counts what each pass
// drew and, when a file is open, writes one CSV row per sample.
class SampleRecorder : public PassObserver {
public:
    SampleRecorder() { passObserver = this; }
    ~SampleRecorder() override;
    // Opens path ("-" for standard output) and writes the header line.
    bool open(const std::string& path);
    void SampleDone(int32_t pass, int32_t x, int32_t y, int32_t mx, int32_t my, bool drawn) override;
    int takeDrawnCount();

private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    int drawn_ = 0;
};

class LabelRecorder {
public:
    ~LabelRecorder();
    bool open(const std::string& path);
    bool isOpen() const { return out_ != nullptr; }
    // One JSON object: the tick number, frameIndex and the eight labels.
    void writeTick(int tick);

private:
    FILE* out_ = nullptr;
};

// JSON string literal of a UTF-8 text.
std::string jsonString(const std::string& text);

// Saves the panel as dir/name; false when it cannot be written.
bool savePanel(const std::string& dir, const std::string& name);
