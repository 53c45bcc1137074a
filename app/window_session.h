// What the window keeps from one tick to the next: the sequence its runs
// read, the current run, and how it shows them.
#pragma once

#include "app/status_line.h"
#include "app/view_panel.h"
#include "engine/run.h"
#include "frames/frame_steps.h"
#include "presentation/run_captions.h"

#include <memory>

struct WindowSession {
    FrameChoice frames;
    // The run of the method whose timer is (or was last) on; null before the
    // first confirmed command.
    std::unique_ptr<Run> run;
    // What the labels show of it, with the user's decimal separator.
    std::unique_ptr<RunCaptions> captions;
    char decimalSeparator = '.';
    // Which loads of the run's frame slots the two image controls show.
    ShownFrames shown;
    // The view the second panel shows (the form starts it at its menu's first).
    const ViewRow* view = nullptr;
    // What the menu's choices set for the next run: the block searches' ties
    // and precision ("½ pixel", "¼ pixel").
    RunOptions runOptions;
    // The length the second panel's colours and arrows scale to: the run's,
    // fixed at its first pass (the user's choice, else the robust scale of
    // that pass) and kept to its end; 0 before. chosenScale 0: automatic.
    double viewScale = 0;
    double chosenScale = 0;
    // What the status bar says of the run.
    RunPhase phase = RunPhase::none;
    std::string waitingFor;
    // The run has made no pass yet, and the frames, panels and figures on
    // screen are an earlier run's.
    bool earlierRunShown = false;
};
