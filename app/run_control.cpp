// The menu commands that start a run and the tick frame every method shares:
// the engine's run does the pass, the form shows it.
#include "app/run_control.h"

#include "app/method_table.h"
#include "app/window_session.h"
#include "core/conversions.h"
#include "core/exceptions.h"
#include "core/measures.h"
#include "panel/vector_panel.h"

#include <algorithm>

namespace {

void allTimersOff()
{
    for (const MethodEntry& m : methodTable()) m.timer->SetEnabled(false);
}

// The status bar from the session's run.
void showStatus()
{
    const WindowSession& w = *Form1->Session;
    const Run* run = w.run.get();
    if (!run) return;
    StatusFacts f;
    f.method = run->method().caption;
    f.input = const_cast<Run*>(run)->source().name();
    if (f.input.size() > 1 && f.input.front() == '"' && f.input.back() == '"') f.input = f.input.substr(1, f.input.size() - 2);
    f.passes = run->frameIndex();
    try {
        f.count = StrToInt(Form1->Edit1->Text());
    } catch (const Exception&) {
    }
    if (const PassResult* p = run->lastPass()) {
        // The frame as read, which the block searches measure whole; the
        // pixel methods' field is the panels' size.
        const Frame& frame = run->frameSlot(0).frame;
        f.frameWidth = frame.luma ? frame.luma->width : frame.picture.width();
        f.frameHeight = frame.luma ? frame.luma->height : frame.picture.height();
        f.frameWidth = std::max(f.frameWidth, p->field->frameWidth);
        f.frameHeight = std::max(f.frameHeight, p->field->frameHeight);
        f.psnr = p->metrics.psnr;
        f.gain = p->metrics.psnr - p->metrics.psnrZero;
        const Measure& denseEpe = measureNamed("dense_epe");
        f.denseEpe = denseEpe.of(p->metrics);
        const RunMeans m = run->figures().means;
        f.meanPsnr = m.psnr;
        f.meanGain = m.gain;
        if (f.denseEpe) f.meanDenseEpe = denseEpe.of(m);
    }
    f.phase = w.phase;
    f.message = w.waitingFor;
    f.decimalSeparator = w.decimalSeparator;
    f.earlierRunShown = w.earlierRunShown;
    Form1->SetStatusText(statusLine(f));
}

void setPhase(RunPhase phase, std::string message = {})
{
    Form1->Session->phase = phase;
    Form1->Session->waitingFor = std::move(message);
    showStatus();
}

// The open-file dialog is the gate: on confirmation the run starts at pair (0, 1).
void startRunOnConfirmation(const MethodEntry& method)
{
    if (!Form1->OpenDialog1->Execute()) return;
    WindowSession& w = *Form1->Session;
    w.frames.choose(Form1->OpenDialog1->FileName());
    // What the last run drew stays on screen until this one's first pass.
    w.earlierRunShown = w.earlierRunShown || (w.run && w.run->lastPass());
    w.run = std::make_unique<Run>(*method.row, w.frames.source(), w.runOptions);
    w.captions = std::make_unique<RunCaptions>(*method.row, w.decimalSeparator);
    w.shown = {};
    w.viewScale = 0; // fixed again at the new run's first pass
    method.timer->SetInterval(10);
    method.timer->SetEnabled(true);
    setPhase(RunPhase::running);
}

TLabel* labelOf(LabelId id)
{
    TForm1& f = *Form1;
    TLabel* const statistics[statisticLabels] = {f.Label5,  f.Label6,  f.Label9,  f.Label12,
                                                 f.Label14, f.Label15, f.Label17, f.Label18};
    const int i = int(id);
    if (i < statisticLabels) return statistics[i];
    if (i < int(LabelId::qualityMean0)) return f.Quality.last[i - int(LabelId::qualityLast0)];
    return f.Quality.mean[i - int(LabelId::qualityMean0)];
}

// The panel and the second panel of the pass the run just made.
void showPass(Run& run, const PassResult& pass)
{
    WindowSession& w = *Form1->Session;
    w.earlierRunShown = false;
    showFrameSlots(run, w.shown, Form1->Image1, Form1->Image2);
    copyLabels(w.captions->labels());
    Form1->Refresh(); // wipes the last pass's vectors
    TCanvas& canvas = *Form1->Canvas();
    clearVectorPanel(canvas, panelOrigin());
    drawField(canvas, panelOrigin(), *pass.field, run.method().drawing);
    drawViewPanel();
}

} // namespace

QPoint panelOrigin() { return QPoint(Form1->Image1->Left(), Form1->Image1->Top() + panelOffsetY); }

void copyLabels(const LabelModel& labels)
{
    for (int i = 0; i < int(LabelId::count); ++i)
        if (const std::optional<std::string>& caption = labels.caption(LabelId(i))) labelOf(LabelId(i))->SetCaption(*caption);
}

void startRun(const MethodEntry& method)
{
    copyLabels(RunCaptions::commandLabels(*method.row));
    if (Form1->Session->phase == RunPhase::running || Form1->Session->phase == RunPhase::waiting)
        setPhase(RunPhase::stopped);
    allTimersOff();
    // The run about to start meets its problems anew.
    if (ErrorReporter* reporter = Application->Reporter()) reporter->StartOver();
    startRunOnConfirmation(method);
}

void tick(const MethodEntry& method)
{
    WindowSession& w = *Form1->Session;
    Run* run = w.run.get();
    if (!run || &run->method() != method.row) {
        // Only a command starts a timer, and with it a run of its method.
        method.timer->SetEnabled(false);
        return;
    }
    Run::Tick outcome;
    try {
        // The count box is read at every tick.
        outcome = run->tick(StrToInt(Form1->Edit1->Text()));
    } catch (const Exception& e) {
        // A frame that loaded before the error is on screen, as it would be
        // in its control; nothing else of the pass is.
        showFrameSlots(*run, w.shown, Form1->Image1, Form1->Image2);
        setPhase(RunPhase::waiting, e.Message());
        throw;
    }
    w.captions->show(*run, outcome);
    if (outcome == Run::Tick::pass) {
        showPass(*run, *run->lastPass());
        setPhase(RunPhase::running);
        return;
    }
    copyLabels(w.captions->labels());
    method.timer->SetEnabled(false);
    setPhase(RunPhase::ended);
}

// Takes effect when a run next opens the video.
void TForm1::FitVideos1Click(TObject*)
{
    FitVideos1->SetChecked(!FitVideos1->Checked());
    Session->frames.videoOptions().scale = FitVideos1->Checked();
}

// Takes effect when a block search next starts.
void TForm1::CentreTies1Click(TObject*)
{
    CentreTies1->SetChecked(!CentreTies1->Checked());
    Session->runOptions.block.ties = CentreTies1->Checked() ? TiePolicy::centre : TiePolicy::firstVisited;
}

// A check item each, at most one checked; takes effect when a run next starts.
static void choosePrecision(TMenuItem* clicked, int subpel)
{
    const bool on = !clicked->Checked();
    Form1->HalfPixel1->SetChecked(on && clicked == Form1->HalfPixel1);
    Form1->QuarterPixel1->SetChecked(on && clicked == Form1->QuarterPixel1);
    Form1->Session->runOptions.block.subpel = on ? subpel : 1;
}

void TForm1::HalfPixel1Click(TObject*) { choosePrecision(HalfPixel1, 2); }
void TForm1::QuarterPixel1Click(TObject*) { choosePrecision(QuarterPixel1, 4); }

void TForm1::NTSSClick(TObject*) { startRun(*findMethod("ntss")); }
void TForm1::TSSClick(TObject*) { startRun(*findMethod("tss")); }
void TForm1::Full1Click(TObject*) { startRun(*findMethod("full")); }
void TForm1::OpticalFlow1Click(TObject*) { startRun(*findMethod("flow")); }

void TForm1::Timer1Timer(TObject*) { tick(*findMethod("ntss")); }
void TForm1::Timer2Timer(TObject*) { tick(*findMethod("tss")); }
void TForm1::Timer3Timer(TObject*) { tick(*findMethod("full")); }
void TForm1::Timer4Timer(TObject*) { tick(*findMethod("flow")); }
