// The menu commands that start a run and the tick frame every method shares:
// the engine's run does the pass, the form shows it.
#include "app/run_control.h"

#include "app/method_table.h"
#include "app/window_session.h"
#include "panel/vector_panel.h"

namespace {

void allTimersOff()
{
    for (const MethodEntry& m : methodTable()) m.timer->SetEnabled(false);
}

// The open-file dialog is the gate: on confirmation the run starts at pair (0, 1).
void startRunOnConfirmation(const MethodEntry& method)
{
    if (!Form1->OpenDialog1->Execute()) return;
    WindowSession& w = *Form1->Session;
    w.frames.choose(Form1->OpenDialog1->FileName());
    RunOptions options;
    options.block.subpel = w.subpel;
    w.run = std::make_unique<Run>(*method.row, w.frames.source(), options);
    w.shown = {};
    method.timer->SetInterval(10);
    method.timer->SetEnabled(true);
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
    showFrameSlots(run, w.shown, Form1->Image1, Form1->Image2);
    copyLabels(run.labels());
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
    copyLabels(Run::commandLabels(*method.row));
    allTimersOff();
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
        outcome = run->tick(Form1->Edit1->Text());
    } catch (const Exception&) {
        // A frame that loaded before the error is on screen, as it would be
        // in its control; nothing else of the pass is.
        showFrameSlots(*run, w.shown, Form1->Image1, Form1->Image2);
        throw;
    }
    if (outcome == Run::Tick::pass) {
        showPass(*run, *run->lastPass());
        return;
    }
    copyLabels(run->labels());
    method.timer->SetEnabled(false);
}

// Takes effect when a run next opens the video.
void TForm1::FitVideos1Click(TObject*)
{
    FitVideos1->SetChecked(!FitVideos1->Checked());
    Session->frames.videoOptions().scale = FitVideos1->Checked();
}

// A check item each, at most one checked; takes effect when a run next starts.
static void choosePrecision(TMenuItem* clicked, int subpel)
{
    const bool on = !clicked->Checked();
    Form1->HalfPixel1->SetChecked(on && clicked == Form1->HalfPixel1);
    Form1->QuarterPixel1->SetChecked(on && clicked == Form1->QuarterPixel1);
    Form1->Session->subpel = on ? subpel : 1;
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
