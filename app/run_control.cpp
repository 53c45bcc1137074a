// The menu commands that start a run and the tick frame all four methods share.
#include "app/run_control.h"

#include "app/Unit1.h"
#include "methods/methods.h"
#include "platform/conversions.h"
#include "store/run_state.h"

namespace {

void allTimersOff()
{
    Form1->Timer1->SetEnabled(false);
    Form1->Timer2->SetEnabled(false);
    Form1->Timer3->SetEnabled(false);
    Form1->Timer4->SetEnabled(false);
}

// The open-file dialog is the gate: on confirmation the run starts at pair (0, 1).
void startRunOnConfirmation(TTimer* timer)
{
    if (!Form1->OpenDialog1->Execute()) return;
    RunState.frameIndex = 0;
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

// One tick: while the count in Edit1 is above frameIndex, one pass; otherwise
// the summary, and the method's timer goes off.
void tick(MethodKind method, TTimer* timer, void (*pass)())
{
    const int32_t count = StrToInt(Form1->Edit1->Text());
    if (count > RunState.frameIndex) {
        pass();
        return;
    }
    showRunSummary(method);
    timer->SetEnabled(false);
}

void showAverage(TLabel* label, float total)
{
    // The count is read again for each line. A count of 0 leaves the average
    // undefined: the label then keeps what it shows.
    const long double count = StrToFloat(Form1->Edit1->Text());
    if (count == 0) return;
    label->SetCaption(FloatToStr((long double)total / count));
}

} // namespace

void showRunSummary(MethodKind method)
{
    if (method == MethodKind::opticalFlow) return;
    if (method != MethodKind::fullSearch) {
        showAverage(Form1->Label12, RunState.distanceTotal);
        showAverage(Form1->Label14, RunState.frequencyTotal);
    }
    Form1->Label17->SetCaption(IntToStr(RunState.centerCount));
    Form1->Label18->SetCaption(IntToStr(RunState.noncenterCount));
}

namespace {

// NTSS and TSS own the counts, the averages' labels and the run totals.
void startPixelSearchRun(TTimer* timer)
{
    resetCounts();
    resetAverages();
    allTimersOff();
    RunState.frequencyTotal = 0.0f;
    RunState.distanceTotal = 0.0f;
    startRunOnConfirmation(timer);
}

} // namespace

void TForm1::NTSSClick(TObject*) { startPixelSearchRun(Timer1); }

void TForm1::TSSClick(TObject*) { startPixelSearchRun(Timer2); }

void TForm1::Full1Click(TObject*)
{
    resetCounts();
    allTimersOff();
    startRunOnConfirmation(Timer3);
}

void TForm1::OpticalFlow1Click(TObject*)
{
    allTimersOff();
    startRunOnConfirmation(Timer4);
}

void TForm1::Timer1Timer(TObject*) { tick(MethodKind::ntss, Timer1, ntssFramePass); }
void TForm1::Timer2Timer(TObject*) { tick(MethodKind::tss, Timer2, tssFramePass); }
void TForm1::Timer3Timer(TObject*) { tick(MethodKind::fullSearch, Timer3, fullSearchFramePass); }
void TForm1::Timer4Timer(TObject*) { tick(MethodKind::opticalFlow, Timer4, opticalFlowFramePass); }
