// The text of the window's status bar: which method runs over which input,
// how far it is, the last pass's quality and the run's state.
#pragma once

#include <optional>
#include <string>

enum class RunPhase { none, running, waiting, ended, stopped };

struct StatusFacts {
    std::string method;              // the method's caption
    std::string input;               // the folder or the video
    int frameWidth = 0, frameHeight = 0; // what the pass searched
    int shownWidth = 352, shownHeight = 288; // what the panels show of it
    int passes = 0;                  // passes made
    std::optional<int> count;        // the count the box holds, if a number
    // The last pass's, and the run's once ended; the EPE is the dense one
    // (over every pixel with a vector), where the truth is known.
    std::optional<double> psnr, gain, denseEpe;
    std::optional<double> meanPsnr, meanGain, meanDenseEpe;
    RunPhase phase = RunPhase::none;
    std::string message; // why the run waits
    // The run has made no pass yet and the frames, panels and figures on
    // screen are an earlier run's (over another input, or the same).
    bool earlierRunShown = false;
    char decimalSeparator = '.'; // the user's, as the labels show numbers
};

// "NTSS · /data/street · pass 3 of 30 · PSNR 25.16 dB, gain 1.41 dB · running"
// (with truth also ", dense EPE 0.235 px");
// the input gets "(top-left 352 × 288 of 704 × 576)" when the panels show a
// part of it; "· the frames and figures shown are the previous run's" ends it
// while they are.
std::string statusLine(const StatusFacts& facts);
