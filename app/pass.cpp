#include "app/pass.h"

#include "app/Unit1.h"
#include "app/view_panel.h"
#include "core/exceptions.h"
#include "core/picture_luma.h"
#include "core/pass_summary.h"
#include "frames/frame_steps.h"
#include "panel/vector_panel.h"
#include "store/run_state.h"

#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

LumaPair luma;
PassQuality lastQuality;
std::optional<FlowTruth> lastTruth;
FlowTruth spareTruth; // the truth before last, its memory read into next
bool passComplete = false;

// The sums behind the run means.
struct RunQuality {
    int passes = 0;
    double psnr = 0, psnrZero = 0;
    int passesWithTruth = 0;
    double epe = 0, outliers = 0;
} runQuality;

const QImage& pictureOf(TImage* image) { return image->Picture()->Bitmap()->Image(); }

// The known motion of the pair (k, k + 1), when the source has a file for it.
std::optional<FlowTruth> readTruth(int32_t k, const QImage& frameT)
{
    const std::string name = frameSource().truthFileName(k);
    if (name.empty() || !QFileInfo(QString::fromStdString(name)).isFile()) return std::nullopt;
    return readFlowFile(name, frameT.width(), frameT.height(), std::move(spareTruth));
}

void showQuality(const PassQuality& q)
{
    RunQuality& r = runQuality;
    ++r.passes;
    r.psnr += q.psnr();
    r.psnrZero += q.psnrZero();
    if (q.truthSamples > 0) {
        ++r.passesWithTruth;
        r.epe += q.meanEpe();
        r.outliers += q.outlierShare();
    }
    const QualityMeans m = runQualityMeans();
    const QualityLabels& l = Form1->Quality;
    l.last[0]->SetCaption(decibelText(q.psnr()));
    l.last[1]->SetCaption(decibelText(q.psnrZero()));
    l.last[2]->SetCaption(decibelText(q.psnr() - q.psnrZero()));
    l.last[3]->SetCaption(pixelText(q.meanEpe()));
    l.last[4]->SetCaption(shareText(q.outlierShare()));
    l.mean[0]->SetCaption(decibelText(m.psnr));
    l.mean[1]->SetCaption(decibelText(m.psnrZero));
    l.mean[2]->SetCaption(decibelText(m.psnr - m.psnrZero));
    l.mean[3]->SetCaption(pixelText(m.epe));
    l.mean[4]->SetCaption(shareText(m.outliers));
}

} // namespace

void runPass(const MethodRow& method)
{
    TRunState& s = RunState;
    const int32_t k = s.frameIndex;
    TImage* shownT = Form1->Image1;
    TImage* shownT1 = Form1->Image2;
    TLabel* newCaption = nullptr;
    if (method.loading == FrameLoading::alternating && k != 0) {
        // Frame k + 1 replaces frame k - 1: in Image1 at odd k, in Image2 at even k.
        shownT1 = k % 2 == 1 ? Form1->Image1 : Form1->Image2;
        shownT = shownT1 == Form1->Image1 ? Form1->Image2 : Form1->Image1;
        newCaption = shownT1 == Form1->Image1 ? Form1->Label5 : Form1->Label6;
        loadFrame(shownT1, k + 1);
    } else {
        loadFramePair(k);
    }
    const QImage& frameT = pictureOf(shownT);
    const QImage& frameT1 = pictureOf(shownT1);
    std::optional<FlowTruth> truth = readTruth(k, frameT);

    passComplete = false;
    luma.update(lumaSizeFor(method), {frameT, sourceLuma(shownT)},
                {frameT1, sourceLuma(shownT1)});
    try {
        method.pass(method, k, {frameT, frameT1, luma.frameT(), luma.frameT1()});
    } catch (const Exception& e) {
        // Frames that cannot be searched (too small for a block, too large):
        // the message names them, as any frame error does.
        throw EInvalidGraphic(frameSource().describeFrame(k) + " and the next frame cannot be searched: " +
                              e.Message() + ".");
    }
    if (newCaption)
        newCaption->SetCaption(frameCaption(k + 1));
    else
        captionFramePair(k);
    clearVectorPanel();
    drawField(passField, method.drawing);
    takeFieldStatistics(passField, method);

    lastQuality = measurePass(passField, luma.frameT(), luma.frameT1(), truth ? &*truth : nullptr);
    showQuality(lastQuality);
    if (lastTruth) spareTruth = std::move(*lastTruth);
    lastTruth = std::move(truth);
    passComplete = true;
    drawViewPanel();
    s.frameIndex = k + 1;
}

void startPassRecords() { runQuality = RunQuality{}; }

const PassQuality& lastPassQuality() { return lastQuality; }

const LumaPair& passLuma() { return luma; }

LumaPair::Size lumaSizeFor(const MethodRow& method) { return method.grid ? LumaPair::Size::view : LumaPair::Size::own; }

bool lastPassComplete() { return passComplete; }


std::optional<std::pair<double, double>> lastPassTruthAt(const FieldSample& s)
{
    double u, v;
    if (!lastTruth || !truthAt(*lastTruth, passField, s, u, v)) return std::nullopt;
    return std::pair{u, v};
}

QualityMeans runQualityMeans()
{
    const RunQuality& r = runQuality;
    const double nan = std::nan("");
    const double passes = r.passes ? r.passes : nan;
    const double truthPasses = r.passesWithTruth ? r.passesWithTruth : nan;
    return {r.psnr / passes, r.psnrZero / passes, r.epe / truthPasses, r.outliers / truthPasses};
}
