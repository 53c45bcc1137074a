#include "presentation/run_captions.h"

#include "core/conversions.h"
#include "presentation/figure_captions.h"
#include "presentation/float_text.h"

#include <cmath>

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
    for (int slot = 0; slot < 2; ++slot)
        if (p.loaded[slot] >= 0) labels_.set(slot == 0 ? LabelId::label5 : LabelId::label6, frameCaption(p.loaded[slot]));
    if (p.statistics) {
        labels_.set(LabelId::label9, FloatToStr(p.statistics->searchFrequency, separator_));
        labels_.set(LabelId::label15, FloatToStr(p.statistics->distancePerFrame, separator_));
    }
    const char s = separator_;
    const PassMetrics& m = p.metrics;
    const RunMeans& r = f.means;
    const double none = std::nan("");
    // Dense figures weigh every pixel alike, over the pass and over the run.
    auto denseEpe = [&](const std::optional<DenseQuality>& d) {
        return pixelText(d ? (*d)[DenseRegion::all].meanEpe() : none, s);
    };
    auto denseFl = [&](const std::optional<DenseQuality>& d) {
        return shareText(d ? (*d)[DenseRegion::all].share(&DenseSums::fl) : none, s);
    };
    const std::string last[qualityRows] = {decibelText(m.psnr, s),          decibelText(m.psnrZero, s),
                                           decibelText(m.psnr - m.psnrZero, s), pixelText(m.epe.value_or(none), s),
                                           shareText(m.outliers.value_or(none), s), denseEpe(m.dense), denseFl(m.dense)};
    const std::string mean[qualityRows] = {decibelText(r.psnr.value_or(none), s),  decibelText(r.psnrZero.value_or(none), s),
                                           decibelText(r.gain.value_or(none), s),  pixelText(r.epe.value_or(none), s),
                                           shareText(r.outliers.value_or(none), s), denseEpe(f.dense), denseFl(f.dense)};
    for (int row = 0; row < qualityRows; ++row) {
        labels_.set(qualityLast(row), last[row]);
        labels_.set(qualityMean(row), mean[row]);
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
