// Starting a run, the ticks of a run, and what the window shows of them.
#pragma once

#include "app/Unit1.h"
#include "presentation/labels.h"

#include <QPoint>

// The command of a method: clears what the method keeps, stops every run and
// shows the open-file dialog; on confirmation a run of it starts at pair
// (0, 1).
void startRun(const MethodEntry& method);

// One tick: while the count in Edit1 is above the run's frame index, one
// pass; otherwise the summary, and the method's timer goes off.
void tick(const MethodEntry& method);

// The labels a run has set, copied into the form's labels.
void copyLabels(const LabelModel& labels);

// Form client point of the vector panel's top-left corner, from Image1's
// position now.
QPoint panelOrigin();
