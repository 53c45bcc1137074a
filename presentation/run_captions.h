// What the window's labels show of a run: the run speaks numbers, these are
// its captions. The window copies the captions set into its labels after
// every tick; the runner's --labels writes the first eight of them.
//
//     RunCaptions captions(run.method(), separator);
//     const Run::Tick t = run.tick(count);
//     captions.show(run, t);
#pragma once

#include "engine/run.h"
#include "presentation/labels.h"

class RunCaptions {
public:
    // The captions the method's command sets before anything else happens
    // (its average captions "0.0").
    explicit RunCaptions(const MethodRow& method, char decimalSeparator = '.');
    static LabelModel commandLabels(const MethodRow& method);

    // After a tick of run: the pass's captions, or the summary's.
    void show(const Run& run, Run::Tick outcome);
    void showPass(const PassResult& pass, const RunFigures& figures);
    void showSummary(const RunFigures& figures);

    const LabelModel& labels() const { return labels_; }

private:
    const MethodRow& method_;
    char separator_;
    LabelModel labels_;
};
