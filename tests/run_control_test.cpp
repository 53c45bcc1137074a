// Commands, the dialog gate, the tick frame, run summaries and failures.
#include "tests/support.h"

#include "app/block_options.h"

#include "app/method_table.h"
#include "demo/demo_sequence.h"
#include "demo/subpixel_sequence.h"
#include "frames/frame_steps.h"
#include "core/conversions.h"
#include "core/measures.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "app/window_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "app/status_line.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TTimer* timerOf(const MethodEntry& m) { return m.timer; }
void click(const MethodEntry& m) { m.menuItem->Click(); }

TEST(Commands, ResetWhatTheyOwnBeforeTheDialogAndStartOnlyOnConfirmation)
{
    FrameFolder folder;
    for (const MethodEntry& m : methodTable()) {
        SCOPED_TRACE(m.row->key);
        Form1->Label12->SetCaption("x");
        Form1->Label14->SetCaption("y");
        Form1->Timer4->SetEnabled(true); // a run of another method in progress
        const ::Run* before = windowRun();

        cancelDialogs();
        click(m);
        const bool ownsAverages = m.row->keepsStatistics;
        EXPECT_EQ(Form1->Label12->Caption(), ownsAverages ? "0.0" : "x");
        EXPECT_EQ(Form1->Label14->Caption(), ownsAverages ? "0.0" : "y");
        EXPECT_EQ(windowRun(), before); // no run starts without the dialog
        for (const MethodEntry& other : methodTable()) EXPECT_FALSE(timerOf(other)->Enabled());

        folder.confirmDialogs();
        click(m);
        ASSERT_NE(windowRun(), nullptr);
        EXPECT_EQ(&windowRun()->method(), m.row);
        const RunTotals& s = runState();
        EXPECT_EQ(s.frameIndex, 0);
        EXPECT_EQ(s.centerCount + s.noncenterCount, 0);
        EXPECT_EQ(s.distanceTotal + s.frequencyTotal, 0.0f);
        EXPECT_EQ(QDir::currentPath().toStdString(), QDir(QString::fromStdString(folder.path())).canonicalPath().toStdString());
        for (const MethodEntry& other : methodTable()) {
            EXPECT_EQ(timerOf(other)->Enabled(), &other == &m);
            if (&other == &m) {
                EXPECT_EQ(timerOf(other)->Interval(), 10);
            }
        }
    }
}

// The dialog makes the confirmed folder current, and the run reads the
// frames of that folder by its path: a current folder changed later (by
// anything) leaves the run on its own frames, and the next confirmation
// picks the new folder's.
TEST(Commands, ARunReadsTheFolderConfirmedForItWhereverTheCurrentFolderGoes)
{
    FrameFolder first, second;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(first.write(n, distinctFrame(uint32_t(n + 1))));
        ASSERT_TRUE(second.write(n, distinctFrame(uint32_t(n + 10))));
    }
    const MethodEntry& ntss = methodTable().front();
    Form1->Edit1->SetText("2");
    first.confirmDialogs();
    click(ntss);
    QDir::setCurrent(QString::fromStdString(second.path()));
    EXPECT_EQ(runToEnd(timerOf(ntss)), 3);
    EXPECT_EQ(Form1->Image2->Picture()->Bitmap()->Image(), distinctFrame(3)); // the first folder's frame 2
    second.confirmDialogs();
    click(ntss);
    EXPECT_EQ(runToEnd(timerOf(ntss)), 3);
    EXPECT_EQ(Form1->Image2->Picture()->Bitmap()->Image(), distinctFrame(12));
}

TEST(Ticks, CountZeroEndsEveryRunAtItsFirstTick)
{
    FrameFolder folder;
    folder.confirmDialogs();
    for (const MethodEntry& m : methodTable()) {
        SCOPED_TRACE(m.row->key);
        Form1->Label17->SetCaption("before");
        Form1->Label18->SetCaption("before");
        click(m);
        EXPECT_EQ(runToEnd(timerOf(m)), 1);
        EXPECT_FALSE(timerOf(m)->Enabled());
        EXPECT_EQ(Form1->Label5->Caption(), "   (T)  Image   "); // nothing loaded
        const char* counts = m.row->keepsCounts ? "0" : "before";
        EXPECT_EQ(Form1->Label17->Caption(), counts);
        EXPECT_EQ(Form1->Label18->Caption(), counts);
        // The average of no pass over a count of 0 is left as the command set it.
        if (m.row->keepsStatistics) {
            EXPECT_EQ(Form1->Label14->Caption(), "0.0");
        }
    }
}

TEST(Ticks, CountOneRunsOnePassThenShowsTheSummary)
{
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, distinctFrame());
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    Form1->NTSSClick(nullptr);
    EXPECT_EQ(runToEnd(Form1->Timer1, &TForm1::Timer1Timer), 2);
    EXPECT_EQ(runState().frameIndex, 1);
    EXPECT_EQ(Form1->Label5->Caption(), " T (0) Image ");
    EXPECT_EQ(Form1->Label6->Caption(), " T (1) Image ");
    EXPECT_EQ(Form1->Label9->Caption(), "17");
    EXPECT_EQ(Form1->Label15->Caption(), "0");
    EXPECT_EQ(Form1->Label14->Caption(), "17");
    EXPECT_EQ(Form1->Label12->Caption(), "0");
    EXPECT_EQ(Form1->Label17->Caption(), "3864");
    EXPECT_EQ(Form1->Label18->Caption(), "0");
}

// The status bar, outside the form's client area, follows the run: which
// method, how far, the last pass's quality, and whether it runs, waits on an
// error, ended or was stopped.
TEST(StatusBar, SaysWhatRunsHowFarAndWhetherItEnded)
{
    captureErrors();
    FrameFolder folder;
    for (int k = 0; k < 2; ++k) folder.write(k, distinctFrame(uint32_t(k + 1)));
    folder.confirmDialogs();
    Form1->Edit1->SetText("2");
    Form1->TSSClick(nullptr);
    auto status = [] { return QString::fromStdString(Form1->StatusText()); };
    EXPECT_TRUE(status().startsWith("TSS · ")) << status().toStdString();
    EXPECT_TRUE(status().endsWith("pass 0 of 2 · running")) << status().toStdString();
    Form1->Timer2->Fire();
    EXPECT_TRUE(status().contains(QRegularExpression("pass 1 of 2 · last pass PSNR [0-9.]+ dB, gain -?[0-9.]+ dB · running$")))
        << status().toStdString();
    Form1->Timer2->Fire(); // frame 2 is missing
    EXPECT_TRUE(status().contains("· waiting: Cannot open file")) << status().toStdString();
    Form1->Edit1->SetText("1");
    Form1->Timer2->Fire();
    EXPECT_TRUE(status().contains(QRegularExpression("pass 1 of 1 · ended; run means PSNR [0-9.]+ dB")))
        << status().toStdString();
    EXPECT_FALSE(Form1->Timer2->Enabled());

    Form1->Edit1->SetText("5");
    Form1->TSSClick(nullptr);
    Form1->Timer2->Fire();
    cancelDialogs();
    Form1->NTSSClick(nullptr); // another command stops the run; the dialog is cancelled
    EXPECT_TRUE(status().endsWith("· stopped")) << status().toStdString();
}

// With the truth known the status bar gives the dense EPE, over every pixel
// with a vector, as the quality row " Dense EPE " does.
TEST(StatusBar, GivesTheDenseEpeWhereTheTruthIsKnown)
{
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 2));
    runOnePass(folder, *findMethod("ds"));
    const PassMetrics& m = windowRun()->lastPass()->metrics;
    ASSERT_TRUE(m.dense && m.epe);
    const std::string dense = measureNamed("dense_epe").text(measureNamed("dense_epe").of(m));
    EXPECT_NE(Form1->StatusText().find("gain " + measureNamed("gain").text(m.psnr - m.psnrZero) + " dB, dense EPE " +
                                       dense + " px · "),
              std::string::npos)
        << Form1->StatusText();
}

// Until a run over a new input makes its first pass, the frames, panels and
// figures on screen are the previous run's, and the status bar says so.
TEST(StatusBar, SaysTheFramesShownAreThePreviousRunsUntilTheNewRunsFirstPass)
{
    captureErrors();
    const std::string earlier = " · the frames and figures shown are the previous run's";
    auto saysEarlier = [&] { return QString::fromStdString(Form1->StatusText()).endsWith(QString::fromStdString(earlier)); };
    FrameFolder empty;
    empty.confirmDialogs();
    Form1->Edit1->SetText("1");
    const bool firstRun = !windowRun(); // in a process of its own
    Form1->TSSClick(nullptr);
    Form1->Timer2->Fire(); // fails: no frames
    if (firstRun) EXPECT_FALSE(saysEarlier()) << Form1->StatusText(); // and nothing shown before

    FrameFolder first;
    for (int k = 0; k < 2; ++k) first.write(k, distinctFrame(uint32_t(k + 1)));
    first.confirmDialogs();
    Form1->TSSClick(nullptr);
    runToEnd(Form1->Timer2);
    EXPECT_FALSE(saysEarlier()) << Form1->StatusText();

    FrameFolder later;
    later.confirmDialogs();
    Form1->NTSSClick(nullptr);
    EXPECT_TRUE(saysEarlier()) << Form1->StatusText(); // running, no pass yet
    Form1->Timer1->Fire();
    Form1->Timer1->Fire();
    EXPECT_TRUE(QString::fromStdString(Form1->StatusText()).contains("waiting: Cannot open file")) << Form1->StatusText();
    EXPECT_TRUE(saysEarlier()) << Form1->StatusText();
    cancelDialogs();
    Form1->TSSClick(nullptr); // no new run: the same state, stopped
    EXPECT_TRUE(saysEarlier()) << Form1->StatusText();
    later.confirmDialogs();
    Form1->TSSClick(nullptr); // another run that has made no pass: still the one before
    EXPECT_TRUE(saysEarlier()) << Form1->StatusText();
    for (int k = 0; k < 2; ++k) later.write(k, distinctFrame(uint32_t(k + 7)));
    Form1->Timer2->Fire();
    EXPECT_EQ(runState().frameIndex, 1);
    EXPECT_FALSE(saysEarlier()) << Form1->StatusText();
}

// A status text longer than the window is wide shows its start and its end,
// cut in the middle, and whole as its tooltip; it does not widen the window.
TEST(StatusBar, ALongTextIsCutInTheMiddleWithTheWholeAsItsTooltip)
{
    for (const MethodEntry& m : Form1->Methods) m.timer->SetEnabled(false); // no tick sets the text meanwhile
    QMainWindow* window = Form1->Window();
    const bool wasShown = window->isVisible();
    window->show();
    window->resize(774, 630);
    const std::string whole = "DS · /data/" + std::string(300, 'd') + " · pass 30 of 40 · waiting: Cannot open file \"I (31).bmp\".";
    Form1->SetStatusText(whole);
    QCoreApplication::processEvents();
    const QLabel* shown = window->statusBar()->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    const QString text = shown->text();
    EXPECT_TRUE(text.startsWith("DS · /data/ddd")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\"I (31).bmp\".")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString(); // …
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(text), shown->width());
    EXPECT_EQ(shown->toolTip().toStdString(), whole);
    EXPECT_EQ(Form1->StatusText(), whole);
    EXPECT_EQ(window->width(), 774);
    // Wider, it shows more of it.
    window->resize(1200, 630);
    QCoreApplication::processEvents();
    EXPECT_GT(shown->text().size(), text.size());
    window->resize(774, 630);
    if (!wasShown) window->hide();
}

// The status text for the states a run goes through; a frame larger than
// the panels says that only its top-left is shown.
TEST(StatusBar, TextsForEachState)
{
    StatusFacts f;
    f.method = "DS";
    f.input = "/v/big.y4m";
    f.frameWidth = 704;
    f.frameHeight = 576;
    f.passes = 3;
    f.count = 30;
    f.psnr = 31.456;
    f.gain = 4.5;
    f.meanPsnr = 30.0;
    f.meanGain = 4.0;
    f.meanDenseEpe = 0.25;
    struct Case {
        RunPhase phase;
        const char* message;
        const char* expected;
    };
    const char* const head = "DS · /v/big.y4m (top-left 352 × 288 of 704 × 576) · pass 3 of 30 · ";
    const Case cases[] = {
        {RunPhase::running, "", "last pass PSNR 31.46 dB, gain 4.50 dB · running"},
        {RunPhase::waiting, "Cannot open file \"I (4).bmp\".",
         "last pass PSNR 31.46 dB, gain 4.50 dB · waiting: Cannot open file \"I (4).bmp\"."},
        {RunPhase::stopped, "", "last pass PSNR 31.46 dB, gain 4.50 dB · stopped"},
        {RunPhase::ended, "", "ended; run means PSNR 30.00 dB, gain 4.00 dB, dense EPE 0.250 px"},
    };
    for (const Case& c : cases) {
        f.phase = c.phase;
        f.message = c.message;
        EXPECT_EQ(statusLine(f), head + std::string(c.expected));
    }
    f.frameWidth = 352;
    f.frameHeight = 288;
    f.count.reset();
    f.phase = RunPhase::running;
    EXPECT_EQ(statusLine(f), "DS · /v/big.y4m · pass 3 · last pass PSNR 31.46 dB, gain 4.50 dB · running");
}

// The averages are over the passes the run made, whatever the count says
// when it ends.
TEST(Ticks, CountEditedDuringTheRunEndsItAndAveragesOverThePassesMade)
{
    FrameFolder folder;
    for (int n = 0; n <= 5; ++n) folder.write(n, distinctFrame());
    folder.confirmDialogs();
    Form1->Edit1->SetText("10");
    Form1->NTSSClick(nullptr);
    for (int i = 0; i < 5; ++i) Form1->Timer1Timer(nullptr);
    ASSERT_EQ(runState().frameIndex, 5);
    Form1->Edit1->SetText("3");
    Form1->Timer1Timer(nullptr);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(runState().frameIndex, 5);
    EXPECT_EQ(Form1->Label14->Caption(), "17"); // 5 passes of 17 points per sample
}

TEST(Ticks, ACountThatIsNotAnIntegerFailsEveryTickUntilItIsFixed)
{
    captureErrors();
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, distinctFrame());
    folder.confirmDialogs();
    Form1->Edit1->SetText("2.5");
    Form1->NTSSClick(nullptr);
    for (int i = 0; i < 3; ++i) Form1->Timer1->Fire();
    // One report while the same error repeats; the run stays on.
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_NE(shownErrors()[0].find("'2.5'"), std::string::npos);
    EXPECT_EQ(runState().frameIndex, 0);
    EXPECT_TRUE(Form1->Timer1->Enabled());

    Form1->Edit1->SetText("1");
    Form1->Timer1->Fire();
    EXPECT_EQ(runState().frameIndex, 1);
    Form1->Edit1->SetText("");
    Form1->Timer1->Fire();
    ASSERT_EQ(shownErrors().size(), 2u); // a new failure after a good tick is shown again
    EXPECT_NE(shownErrors()[1].find("''"), std::string::npos);
}

TEST(Ticks, AMissingFrameFailsThePassWithoutAdvancingAndTheRunResumesOnceItAppears)
{
    captureErrors();
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, distinctFrame(2));
    folder.confirmDialogs();
    Form1->Edit1->SetText("2");
    Form1->NTSSClick(nullptr);
    Form1->Timer1->Fire();
    ASSERT_EQ(runState().frameIndex, 1);
    const int32_t planeBefore = workStore().planes.colour().next->at(10, 10);

    Form1->Timer1->Fire(); // frame 2 is missing; frame 1 did load into Image1
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_NE(shownErrors()[0].find("I (2).bmp"), std::string::npos) << shownErrors()[0];
    EXPECT_EQ(runState().frameIndex, 1);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(readPixel(Form1->Image1, 10, 10), fromQRgb(distinctFrame(2).pixel(10, 10)));
    EXPECT_EQ(workStore().planes.colour().next->at(10, 10), planeBefore);
    EXPECT_EQ(Form1->Label5->Caption(), " T (0) Image ");
    EXPECT_EQ(Form1->Label6->Caption(), " T (1) Image ");

    folder.write(2, distinctFrame(3));
    Form1->Timer1->Fire();
    EXPECT_EQ(runState().frameIndex, 2);
    EXPECT_EQ(Form1->Label6->Caption(), " T (2) Image ");
}

TEST(Ticks, AnInvalidBitmapIsReportedByNameAndTheControlKeepsItsPicture)
{
    captureErrors();
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, distinctFrame(2));
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    Form1->Full1Click(nullptr);
    Form1->Timer3->Fire();
    ASSERT_EQ(runState().frameIndex, 1);

    folder.writeBytes(0, "BM this is not a bitmap at all");
    Form1->Full1Click(nullptr);
    Form1->Timer3->Fire();
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_NE(shownErrors()[0].find("I (0).bmp"), std::string::npos) << shownErrors()[0];
    EXPECT_EQ(runState().frameIndex, 0);
    EXPECT_EQ(readPixel(Form1->Image1, 3, 3), fromQRgb(distinctFrame(1).pixel(3, 3)));
}

// The quality labels follow every pass; a truth file that cannot be read
// stops the pass before anything is shown, like a bad frame, once reported.
// "½ pixel" and "¼ pixel": at most one checked, the next run's block search
// refined to it; the pixel methods stay whole.
TEST(Commands, PrecisionItemsRefineTheNextBlockSearchRun)
{
    FrameFolder folder;
    ASSERT_TRUE(writeSubpixelSequence(folder.path(), 2));
    const MethodEntry& es = *findMethod("es");
    struct Step {
        TMenuItem* item;
        bool half, quarter;
        int subpel;
    } const steps[] = {
        {Form1->QuarterPixel1, false, true, 4},
        {Form1->HalfPixel1, true, false, 2},
        {Form1->HalfPixel1, false, false, 1},
    };
    for (const Step& step : steps) {
        step.item->Click();
        EXPECT_EQ(Form1->HalfPixel1->Checked(), step.half);
        EXPECT_EQ(Form1->QuarterPixel1->Checked(), step.quarter);
        runOnePass(folder, es);
        EXPECT_EQ(lastField().subpel, step.subpel);
        int fractional = 0;
        for (const FieldSample& s : lastField().samples) fractional += s.fracX != 0 || s.fracY != 0;
        EXPECT_EQ(fractional > 0, step.subpel > 1) << step.subpel;
    }
    Form1->QuarterPixel1->Click();
    runOnePass(folder, *findMethod("ntss"));
    EXPECT_EQ(lastField().subpel, 1);
    Form1->QuarterPixel1->Click(); // back to whole pixels for the tests after this one
    EXPECT_FALSE(Form1->QuarterPixel1->Checked());
}

// Block size, search range and direction in 演算法 hold for the block
// searches from the next run on, and for the runs after it.
TEST(Commands, BlockSizeRangeAndDirectionItemsSetTheNextBlockSearchRuns)
{
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 2));
    const MethodEntry& es = *findMethod("es");
    std::optional<double> rangeAnswer;
    SetNumberAnswerHook([&](double) { return rangeAnswer; });
    // The largest vector component of the last pass.
    auto longest = [] {
        int most = 0;
        for (const FieldSample& s : lastField().samples)
            most = std::max({most, std::abs(s.mx - s.x), std::abs(s.my - s.y)});
        return most;
    };
    struct Step {
        std::function<void()> choose;
        size_t samples;   // blocks of the 352 x 288 frame
        int maxLength;    // at most the range; the demo moves about 2 px
        bool forward;
    };
    const Step steps[] = {
        {[] {}, 22 * 18, 7, false},                                  // the defaults
        {[] { Form1->BlockSizes[0]->Click(); }, 44 * 36, 7, false},  // 8 x 8
        {[&] { rangeAnswer = 1; Form1->SearchRange1->Click(); }, 44 * 36, 1, false},
        {[&] { rangeAnswer.reset(); Form1->SearchRange1->Click(); }, 44 * 36, 1, false}, // cancelled
        {[] { Form1->Forward1->Click(); }, 44 * 36, 1, true},
        {[] { Form1->BlockSizes[2]->Click(); }, 11 * 9, 1, true},    // 32 x 32
        {[&] { rangeAnswer = 7; Form1->SearchRange1->Click(); }, 11 * 9, 7, true},
        {[] { Form1->Forward1->Click(); Form1->BlockSizes[1]->Click(); }, 22 * 18, 7, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        step.choose();
        for (size_t b = 0; b < Form1->BlockSizes.size(); ++b)
            EXPECT_EQ(Form1->BlockSizes[b]->Checked(), Form1->Session->runOptions.block.block == 8 << b);
        EXPECT_EQ(Form1->Forward1->Checked(), step.forward);
        const int side = Form1->Session->runOptions.block.block;
        EXPECT_EQ(es.menuItem->Caption(), "ES " + std::to_string(side) + "×" + std::to_string(side));
        runOnePass(folder, es);
        EXPECT_EQ(lastField().samples.size(), step.samples);
        if (step.maxLength == 1) EXPECT_EQ(longest(), 1);
        else EXPECT_GT(longest(), 1);
        EXPECT_LE(longest(), step.maxLength);
        EXPECT_EQ(lastField().direction == MatchDirection::forward, step.forward);
    }
    SetNumberAnswerHook({});
    // The pixel methods keep their own grid and direction.
    runOnePass(folder, *findMethod("ntss"));
    EXPECT_EQ(lastField().direction, MatchDirection::forward);
}

// Partitions in 演算法: 8 and 4 take 16 x 16 macroblocks whatever the block
// size was, the next run's cells divide them, and another block size takes
// whole blocks again.
TEST(Commands, PartitionItemsDivideTheMacroblocksOfTheNextRuns)
{
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 2));
    const MethodEntry& ds = *findMethod("ds");
    auto checked = [] {
        for (size_t i = 0; i < Form1->PartitionItems.size(); ++i)
            if (Form1->PartitionItems[i]->Checked()) return partitionChoices()[i].smallest;
        return 0;
    };
    Form1->BlockSizes[0]->Click(); // 8 x 8
    Form1->PartitionItems[2]->Click();
    EXPECT_EQ(checked(), 4);
    EXPECT_TRUE(Form1->BlockSizes[1]->Checked());
    runOnePass(folder, ds);
    int64_t area = 0;
    int smallest = 16;
    for (const FieldSample& s : lastField().samples) {
        area += int64_t(s.cell.width) * s.cell.height;
        smallest = std::min({smallest, s.cell.width, s.cell.height});
    }
    EXPECT_EQ(area, 352 * 288);
    EXPECT_LT(smallest, 16);
    EXPECT_EQ(lastField().macroblocks, 22 * 18);
    Form1->BlockSizes[2]->Click(); // 32 x 32: whole blocks again
    EXPECT_EQ(checked(), 16);
    runOnePass(folder, ds);
    EXPECT_EQ(lastField().samples.size(), 11u * 9u);
    Form1->BlockSizes[1]->Click(); // back to the defaults for the tests after this one
    EXPECT_EQ(Form1->Session->runOptions.block.partitions, 16);
}

// Horn-Schunck's α and iterations items set the next hs runs' options (a
// cancel keeps them): each change gives another field.
TEST(Commands, HornSchunckItemsSetTheNextRunsAlphaAndIterations)
{
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 2));
    const MethodEntry& hs = *findMethod("hs");
    std::optional<double> answer;
    SetNumberAnswerHook([&](double) { return answer; });
    HornSchunckParams& params = Form1->Session->runOptions.hornSchunck;
    auto motion = [&] {
        runOnePass(folder, hs);
        std::vector<double> uv;
        lastField().forEachSample(
            [&](const FieldSample& s) { uv.insert(uv.end(), {lastField().motionX(s), lastField().motionY(s)}); });
        return uv;
    };
    const std::vector<double> defaults = motion();
    answer = 2;
    Form1->HsIterations1->Click();
    EXPECT_EQ(params.iterations, 2);
    const std::vector<double> fewer = motion();
    EXPECT_NE(fewer, defaults);
    answer = 3.5;
    Form1->HsAlpha1->Click();
    EXPECT_EQ(params.alpha, 3.5);
    const std::vector<double> sharper = motion();
    EXPECT_NE(sharper, fewer);
    answer.reset();
    Form1->HsAlpha1->Click();
    Form1->HsIterations1->Click();
    EXPECT_EQ(params.alpha, 3.5);
    EXPECT_EQ(params.iterations, 2);
    EXPECT_EQ(motion(), sharper);
    answer = 10;
    Form1->HsAlpha1->Click();
    answer = 100;
    Form1->HsIterations1->Click();
    EXPECT_EQ(motion(), defaults);
    SetNumberAnswerHook({});
}

TEST(Ticks, QualityLabelsShowEveryPassAndABadTruthFileHoldsTheRun)
{
    captureErrors();
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 3));
    QFile(QString::fromStdString(folder.path() + "/I (1).flo")).resize(100);
    folder.confirmDialogs();
    Form1->Edit1->SetText("2");
    Form1->Full1Click(nullptr);
    Form1->Timer3->Fire();
    const QualityLabels& q = Form1->Quality;
    EXPECT_EQ(runState().frameIndex, 1);
    EXPECT_NE(q.last[0]->Caption().find(" dB"), std::string::npos);
    EXPECT_NE(q.last[3]->Caption().find(" px"), std::string::npos); // the demo's truth is there
    EXPECT_EQ(q.mean[0]->Caption(), q.last[0]->Caption());          // one pass so far
    const std::string shown = Form1->Label6->Caption();
    for (int i = 0; i < 3; ++i) Form1->Timer3->Fire();
    EXPECT_EQ(runState().frameIndex, 1);
    EXPECT_EQ(Form1->Label6->Caption(), shown);
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_NE(shownErrors()[0].find("I (1).flo"), std::string::npos) << shownErrors()[0];
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder.path() + "/I (1).flo")));
    Form1->Timer3->Fire();
    EXPECT_EQ(runState().frameIndex, 2);
    EXPECT_EQ(q.last[3]->Caption(), "-"); // no truth for this pair now
}

TEST(ErrorReporter, ShowsOneReportAtATimeAndNotAgainWhileTheSameErrorRepeats)
{
    std::vector<std::string> shown;
    bool visible = false;
    ErrorReporter r({[&](const std::string& m) { shown.push_back(m); visible = true; }, [&] { return visible; }});
    r.Report("a");
    r.Report("a"); // still on screen: nothing new
    EXPECT_EQ(shown, std::vector<std::string>{"a"});
    r.Report("b"); // on screen: its text changes, no second box
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
    visible = false; // dismissed
    r.Report("b");
    EXPECT_EQ(shown.size(), 2u);
    r.HandlerSucceeded();
    r.Report("b");
    EXPECT_EQ(shown.size(), 3u);
}

TEST(ErrorReporter, AReportClosesWhenTheHandlerThatRaisedItNextRunsToItsEnd)
{
    std::vector<std::string> shown;
    bool visible = false;
    int closes = 0;
    ErrorReporter r({[&](const std::string& m) { shown.push_back(m); visible = true; }, [&] { return visible; },
                     [&] { ++closes; visible = false; }});
    const int tick = 0, menu = 0; // two handlers
    r.Report("a", &tick);
    r.Report("a", &tick);
    r.HandlerSucceeded(&menu); // another handler: the cause may still be there
    r.Report("a", &tick);
    EXPECT_EQ(shown, std::vector<std::string>{"a"}); // shown once while it repeats
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(visible);

    r.HandlerSucceeded(&tick);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(visible);
    r.HandlerSucceeded(&tick); // nothing left to close
    EXPECT_EQ(closes, 1);

    r.Report("a", &tick); // failing again after a good run: a new report
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "a"}));
    r.Report("b", &menu); // the box now shows the menu's error and belongs to it
    r.HandlerSucceeded(&tick);
    EXPECT_EQ(closes, 1);
    r.HandlerSucceeded(&menu);
    EXPECT_EQ(closes, 2);
}

TEST(ErrorReporter, ADismissedReportComesBackOnlyWhenItsCauseChanges)
{
    std::vector<std::string> shown;
    bool visible = false;
    ErrorReporter r({[&](const std::string& m) { shown.push_back(m); visible = true; }, [&] { return visible; }});
    const int tick = 0, mouse = 0;
    r.Report("a", &tick);
    visible = false; // dismissed
    r.HandlerSucceeded(&mouse); // a mouse move or a hover says nothing of the cause
    r.Report("a", &tick);
    EXPECT_EQ(shown.size(), 1u);
    r.Report("b", &tick); // another problem
    EXPECT_EQ(shown.size(), 2u);
    visible = false;
    r.StartOver(); // a new run meets it anew
    r.Report("b", &tick);
    EXPECT_EQ(shown.size(), 3u);
    visible = false;
    r.HandlerSucceeded(&tick); // the cause went away, and came back
    r.Report("b", &tick);
    EXPECT_EQ(shown.size(), 4u);
}

// Runs f inside the event loop, where errors go to the non-modal box.
void inEventLoop(const std::function<void()>& f)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        f();
        loop.quit();
    });
    loop.exec();
}

TEST(Ticks, TheMessageBoxClosesAsSoonAsTheTickThatRaisedItRunsCleanly)
{
    // The timers also tick by themselves inside the loop: the frames are
    // there for every pass such a tick may add.
    FrameFolder folder;
    for (int n = 0; n <= 3; ++n) folder.write(n, distinctFrame(uint32_t(n + 1)));
    folder.confirmDialogs();
    struct Case {
        const char* bad;
        const char* good; // resumes the run, or ends it
        bool ends;
    };
    const Case cases[] = {{"x3", "3", false}, {"-", "-1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        Form1->Edit1->SetText(c.bad);
        Form1->NTSSClick(nullptr);
        inEventLoop([] {
            Form1->Timer1->Fire();
            Form1->Timer1->Fire();
        });
        ASSERT_TRUE(Application->ErrorBoxShown());
        EXPECT_NE(Application->ErrorBoxText().find(std::string("'") + c.bad + "'"), std::string::npos);
        Form1->Edit1->SetText(c.good);
        inEventLoop([] { Form1->Timer1->Fire(); });
        if (c.ends) {
            EXPECT_FALSE(Form1->Timer1->Enabled());
        } else {
            EXPECT_GE(runState().frameIndex, 1);
        }
        EXPECT_FALSE(Application->ErrorBoxShown());
    }

    // A missing frame: the box stays while the run waits, and goes when it resumes.
    FrameFolder gap;
    gap.write(0, distinctFrame(1));
    gap.write(1, distinctFrame(2));
    gap.confirmDialogs();
    Form1->Edit1->SetText("2");
    Form1->NTSSClick(nullptr);
    inEventLoop([] {
        Form1->Timer1->Fire();
        Form1->Timer1->Fire();
    });
    ASSERT_TRUE(Application->ErrorBoxShown());
    EXPECT_NE(Application->ErrorBoxText().find("I (2).bmp"), std::string::npos) << Application->ErrorBoxText();
    inEventLoop([] { Form1->Timer1->Fire(); });
    EXPECT_TRUE(Application->ErrorBoxShown());
    gap.write(2, distinctFrame(3));
    inEventLoop([] { Form1->Timer1->Fire(); });
    EXPECT_EQ(runState().frameIndex, 2);
    EXPECT_FALSE(Application->ErrorBoxShown());
}

// The box of a run past its last frame, once dismissed, stays away while the
// pointer moves over the form and the form repaints; choosing the method again
// brings it back.
TEST(Ticks, ADismissedBoxStaysAwayWhileThePointerMovesAndTheFormRepaints)
{
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, distinctFrame(2));
    folder.confirmDialogs();
    Form1->Edit1->SetText("5");
    Form1->NTSSClick(nullptr);
    inEventLoop([] {
        Form1->Timer1->Fire();
        Form1->Timer1->Fire();
    });
    ASSERT_TRUE(Application->ErrorBoxShown());
    auto dismiss = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->button(QMessageBox::Ok)->click();
    };
    dismiss();
    ASSERT_FALSE(Application->ErrorBoxShown());
    for (int step = 0; step < 3; ++step) {
        const QPoint at(Form1->Image1->Left() + 20 + 30 * step, Form1->Image1->Top() + 320);
        QMouseEvent move(QEvent::MouseMove, at, Form1->Surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        inEventLoop([&] {
            QCoreApplication::sendEvent(Form1->Surface(), &move);
            Form1->Surface()->repaint();
            Form1->Timer1->Fire();
        });
        EXPECT_FALSE(Application->ErrorBoxShown()) << "after move " << step;
    }
    EXPECT_EQ(runState().frameIndex, 1); // still waiting for frame 2
    Form1->NTSSClick(nullptr);
    inEventLoop([] {
        Form1->Timer1->Fire();
        Form1->Timer1->Fire();
    });
    EXPECT_TRUE(Application->ErrorBoxShown());
    dismiss();
}

TEST(Commands, AChoiceDuringARunStopsItAndConfirmingRestartsAtTheFirstPair)
{
    FrameFolder folder;
    for (int n = 0; n <= 3; ++n) folder.write(n, distinctFrame());
    folder.confirmDialogs();
    Form1->Edit1->SetText("3");
    Form1->TSSClick(nullptr);
    Form1->Timer2Timer(nullptr);
    Form1->Timer2Timer(nullptr);
    ASSERT_EQ(runState().frameIndex, 2);

    cancelDialogs();
    Form1->TSSClick(nullptr);
    EXPECT_FALSE(Form1->Timer2->Enabled());
    EXPECT_EQ(runState().frameIndex, 2);
    EXPECT_EQ(Form1->Label17->Caption(), "0.0"); // a stopped run shows no summary

    folder.confirmDialogs();
    Form1->TSSClick(nullptr);
    EXPECT_EQ(runState().frameIndex, 0);
    EXPECT_EQ(runToEnd(Form1->Timer2, &TForm1::Timer2Timer), 4);
    EXPECT_EQ(Form1->Label17->Caption(), "11592"); // 3 passes of 3,864, all still
}

TEST(RunWideValues, OpticalFlowAndFullSearchLeaveWhatTheyDoNotOwn)
{
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, shifted(distinctFrame(), 1, 0));
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    Form1->NTSSClick(nullptr);
    runToEnd(Form1->Timer1, &TForm1::Timer1Timer);
    const TLabel* kept[] = {Form1->Label9, Form1->Label12, Form1->Label14, Form1->Label15, Form1->Label17, Form1->Label18};
    std::vector<std::string> ntss;
    for (const TLabel* l : kept) ntss.push_back(l->Caption());
    EXPECT_EQ(ntss, (std::vector<std::string>{"20", "1", "20", "1", "3864", "0"}));

    Form1->OpticalFlow1Click(nullptr);
    runToEnd(Form1->Timer4, &TForm1::Timer4Timer);
    for (size_t i = 0; i < ntss.size(); ++i) EXPECT_EQ(kept[i]->Caption(), ntss[i]);

    Form1->Full1Click(nullptr);
    runToEnd(Form1->Timer3, &TForm1::Timer3Timer);
    EXPECT_EQ(runState().centerCount + runState().noncenterCount, 1872);
    EXPECT_EQ(Form1->Label17->Caption(), IntToStr(runState().centerCount));
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(kept[i]->Caption(), ntss[i]);
}

} // namespace

namespace {

TEST(Commands, TheMenuBreaksTiesToTheCentreFromTheNextRunOn)
{
    FrameFolder folder;
    ASSERT_TRUE(folder.write(0, uniformFrame(qRgb(40, 40, 40))));
    ASSERT_TRUE(folder.write(1, uniformFrame(qRgb(40, 40, 40))));
    for (const bool centre : {false, true, false}) {
        if (centre != Form1->CentreTies1->Checked()) Form1->CentreTies1->Click();
        QCoreApplication::processEvents(); // menu choices are dispatched
        EXPECT_EQ(Form1->CentreTies1->Checked(), centre);
        runOnePass(folder, *findMethod("ds"));
        // A flat pair: every candidate ties; the first visited walks to the corner.
        const FieldSample& s = lastField().samples.at(9 * 22 + 11); // the block at (176, 144)
        ASSERT_EQ(s.x, 176);
        EXPECT_EQ(s.mx - s.x, centre ? 0 : -7);
        EXPECT_EQ(s.my - s.y, centre ? 0 : -7);
    }
}

} // namespace
