// The menu commands that start a run and the tick frame every method shares.
#include "app/run_control.h"

#include "app/pass.h"
#include "frames/frame_steps.h"
#include "platform/conversions.h"
#include "store/run_state.h"

namespace {

void allTimersOff()
{
    for (const MethodEntry& m : methodTable()) (Form1->*m.timer)->SetEnabled(false);
}

// The open-file dialog is the gate: on confirmation the run starts at pair (0, 1).
void startRunOnConfirmation(TTimer* timer)
{
    if (!Form1->OpenDialog1->Execute()) return;
    chooseFrameSource(Form1->OpenDialog1->FileName());
    RunState.frameIndex = 0;
    startPassRecords();
    timer->SetInterval(10);
    timer->SetEnabled(true);
}

void resetCounts()
{
    RunState.noncenterCount = 0;
    RunState.centerCount = 0;
}

void resetAverages()
{
    Form1->Label12->SetCaption("0.0");
    Form1->Label14->SetCaption("0.0");
}

// Averages divide by the passes the run has made: the frame index, which
// each pass moves on by one. A run of no passes leaves the average
// undefined: the label then keeps what it shows.
void showAverage(TLabel* label, float total)
{
    if (RunState.frameIndex == 0) return;
    label->SetCaption(FloatToStr((long double)total / (long double)RunState.frameIndex));
}

} // namespace

void startRun(const MethodEntry& method)
{
    const MethodRow& row = method.row();
    if (row.keepsCounts) resetCounts();
    if (row.keepsStatistics) resetAverages();
    allTimersOff();
    if (row.keepsStatistics) {
        RunState.frequencyTotal = 0.0f;
        RunState.distanceTotal = 0.0f;
    }
    startRunOnConfirmation(Form1->*method.timer);
}

void tick(const MethodEntry& method)
{
    const int32_t count = StrToInt(Form1->Edit1->Text());
    if (count > RunState.frameIndex) {
        runPass(method.row());
        return;
    }
    showRunSummary(method.row());
    (Form1->*method.timer)->SetEnabled(false);
}

void showRunSummary(const MethodRow& method)
{
    if (method.keepsStatistics) {
        showAverage(Form1->Label12, RunState.distanceTotal);
        showAverage(Form1->Label14, RunState.frequencyTotal);
    }
    if (method.keepsCounts) {
        Form1->Label17->SetCaption(IntToStr(RunState.centerCount));
        Form1->Label18->SetCaption(IntToStr(RunState.noncenterCount));
    }
}

// Takes effect when a run next opens the video.
void TForm1::FitVideos1Click(TObject*)
{
    FitVideos1->SetChecked(!FitVideos1->Checked());
    videoInputOptions().scale = FitVideos1->Checked();
}

void TForm1::NTSSClick(TObject*) { startRun(*findMethod("ntss")); }
void TForm1::TSSClick(TObject*) { startRun(*findMethod("tss")); }
void TForm1::Full1Click(TObject*) { startRun(*findMethod("full")); }
void TForm1::OpticalFlow1Click(TObject*) { startRun(*findMethod("flow")); }

void TForm1::Timer1Timer(TObject*) { tick(*findMethod("ntss")); }
void TForm1::Timer2Timer(TObject*) { tick(*findMethod("tss")); }
void TForm1::Timer3Timer(TObject*) { tick(*findMethod("full")); }
void TForm1::Timer4Timer(TObject*) { tick(*findMethod("flow")); }

void TForm1::ES1Click(TObject*) { startRun(*findMethod("es")); }
void TForm1::Timer5Timer(TObject*) { tick(*findMethod("es")); }
void TForm1::BlockTSS1Click(TObject*) { startRun(*findMethod("block-tss")); }
void TForm1::Timer6Timer(TObject*) { tick(*findMethod("block-tss")); }
void TForm1::BlockNTSS1Click(TObject*) { startRun(*findMethod("block-ntss")); }
void TForm1::Timer7Timer(TObject*) { tick(*findMethod("block-ntss")); }
void TForm1::SES1Click(TObject*) { startRun(*findMethod("ses")); }
void TForm1::Timer8Timer(TObject*) { tick(*findMethod("ses")); }
void TForm1::FourSS1Click(TObject*) { startRun(*findMethod("4ss")); }
void TForm1::Timer9Timer(TObject*) { tick(*findMethod("4ss")); }
void TForm1::DS1Click(TObject*) { startRun(*findMethod("ds")); }
void TForm1::Timer10Timer(TObject*) { tick(*findMethod("ds")); }
void TForm1::HEXBS1Click(TObject*) { startRun(*findMethod("hexbs")); }
void TForm1::Timer11Timer(TObject*) { tick(*findMethod("hexbs")); }
void TForm1::ARPS1Click(TObject*) { startRun(*findMethod("arps")); }
void TForm1::Timer12Timer(TObject*) { tick(*findMethod("arps")); }
