// What ends a run and what it shows when it ends.
#pragma once

enum class MethodKind { ntss, tss, fullSearch, opticalFlow };

// The end-of-run output of a method: NTSS and TSS show the run averages and
// the counts, Full Search the counts, Optical Flow nothing.
void showRunSummary(MethodKind method);
