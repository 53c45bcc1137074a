// What the window keeps from one tick to the next: the sequence its runs
// read, the current run, and how it shows them.
#pragma once

#include "app/view_panel.h"
#include "engine/run.h"
#include "frames/frame_steps.h"

#include <memory>

struct WindowSession {
    FrameChoice frames;
    // The run of the method whose timer is (or was last) on; null before the
    // first confirmed command.
    std::unique_ptr<Run> run;
    // Which loads of the run's frame slots the two image controls show.
    ShownFrames shown;
    PanelView view = PanelView::predictionError;
    // The block searches' precision for the next run: 1, 2 or 4 (the menu's "½ pixel", "¼ pixel").
    int subpel = 1;
};
