#include "presentation/run_captions.h"

#include "core/conversions.h"
#include "core/measures.h"
#include "presentation/figure_captions.h"
#include "presentation/float_text.h"


RunCaptions::RunCaptions(const MethodRow& method, char separator)
    : method_(method), separator_(separator), labels_(commandLabels(method))
{
}

LabelModel RunCaptions::commandLabels(const MethodRow& method)
{
    LabelModel l;
    if (method.keepsStatistics) {
        l.set(LabelId::label12, "0.0");
        l.set(LabelId::label14, "0.0");
    }
    return l;
}

void RunCaptions::show(const Run& run, Run::Tick outcome)
{
    if (outcome == Run::Tick::pass)
        showPass(*run.lastPass(), run.figures());
    else
        showSummary(run.figures());
}

void RunCaptions::showPass(const PassResult& p, const RunFigures& f)
{
    // The captions of the controls whose frame the pass loaded.
    const LabelId frameLabels[2] = {LabelId::label5, LabelId::label6};
    for (int slot = 0; slot < 2; ++slot)
        if (p.loaded[slot] >= 0) labels_.set(frameLabels[slot], frameCaption(p.loaded[slot]));
    if (p.statistics) {
        labels_.set(LabelId::label9, FloatToStr(p.statistics->searchFrequency, separator_));
        labels_.set(LabelId::label15, FloatToStr(p.statistics->distancePerFrame, separator_));
    }
    int row = 0;
    for (const Measure& m : measures()) {
        if (!m.windowCaption) continue;
        labels_.set(qualityLast(row), withSeparator(m.caption(m.of(p.metrics)), separator_));
        labels_.set(qualityMean(row), withSeparator(m.caption(m.of(f.means)), separator_));
        ++row;
    }
}

void RunCaptions::showSummary(const RunFigures& f)
{
    // A run of no passes has no averages: the labels keep what they show.
    if (f.averages) {
        labels_.set(LabelId::label12, FloatToStr(f.averages->distance, separator_));
        labels_.set(LabelId::label14, FloatToStr(f.averages->frequency, separator_));
    }
    if (f.counts) {
        labels_.set(LabelId::label17, IntToStr(f.counts->center));
        labels_.set(LabelId::label18, IntToStr(f.counts->noncenter));
    }
}
