// Video files as the input of a run: the same pictures as a Y4M and as a
// folder of bitmaps give the same vectors and labels, and a run over a video
// can start over at its first frame.
#include "tests/support.h"

#include "app/method_table.h"
#include "app/run_control.h"
#include "app/window_session.h"

#include "demo/demo_sequence.h"
#include "frames/frame_steps.h"
#include "video/video_loader.h"
#include "video/tests/video_test_support.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Gives each test a small Y4M of four moving pictures and compares what the program makes of it
// with a known reference. Some tests go through the runner's binary and compare its output files,
// exit codes and messages. The others answer the form's dialog with the video and drive the timer
// by hand. Those share Form1 and its session, so the video option set there carries over from one
// run to the next.
class VideoInput : public VideoTest {
protected:
    void SetUp() override
    {
        std::vector<YuvPicture> pictures;
        for (int i = 0; i < 4; ++i) pictures.push_back(movingPicture(352, 288, 2 * i));
        write("moving.y4m", y4mBytes(pictures));
    }
    std::string y4m() const { return path("moving.y4m"); }
    QString pathText(const std::string& name) const { return QString::fromStdString(path(name)); }
};

TEST_F(VideoInput, AY4mAndABitmapFolderOfItsPicturesGiveTheSameRun)
{
    // The bitmaps are written from the pictures the video decodes to.
    FrameFolder bitmaps;
    const std::unique_ptr<FrameSource> video = openVideoFile(y4m(), {});
    ASSERT_EQ(video->framesPresent(), 4);
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(bitmaps.write(n, video->frame(n).picture));
    for (const char* method : {"ntss", "tss", "full", "flow"}) {
        SCOPED_TRACE(method);
        // Each method writes to the same file names, so the files are compared inside the method
        // loop, before the next method runs.
        for (const auto& [input, name] : {std::pair{QString::fromStdString(y4m()), "y4m"},
                                          std::pair{QString::fromStdString(bitmaps.path()), "bmp"}}) {
            const RunnerResult r = runner({"--method", method, "--quiet", "--vectors", pathText(std::string(name) + ".csv"),
                                           "--labels", pathText(std::string(name) + ".jsonl"), input});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
        const std::vector<std::string> vectors = lines(pathText("y4m.csv"));
        // Two missing or empty files would compare equal, because lines returns an empty list for
        // both. Four pictures make three passes, and more than 3001 lines are wanted for them.
        ASSERT_GT(vectors.size(), 1u + 3 * 1000);
        EXPECT_EQ(vectors, lines(pathText("bmp.csv")));
        EXPECT_EQ(lines(pathText("y4m.jsonl")), lines(pathText("bmp.jsonl")));
    }
}

TEST_F(VideoInput, ChoosingAMethodAgainStartsTheVideoOverAtItsFirstFrame)
{
    TOpenDialog::SetAnswerHook([this]() -> std::optional<std::string> { return y4m(); });
    Form1->Edit1->SetText("3");
    startRun(*findMethod("ds"));
    // Three passes cover the pairs 0-1, 1-2 and 2-3; the fourth tick is the one that leaves the
    // timer off.
    EXPECT_EQ(runToEnd(findMethod("ds")->timer), 4);
    const QImage last = Form1->Image2->Picture()->Bitmap()->Image();
    startRun(*findMethod("ds"));
    findMethod("ds")->timer->Fire();
    EXPECT_EQ(Form1->Label5->Caption(), " T (0) Image ");
    // The expected picture comes from a newly opened reader, whose position owes nothing to the
    // run under test.
    EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Image(), openVideoFile(y4m(), {})->frame(0).picture);
    // Rules out a restart that merely leaves the end of the first run on show.
    EXPECT_NE(Form1->Image1->Picture()->Bitmap()->Image(), last);
}

TEST_F(VideoInput, TheMenuFitsVideosTo352x288FromTheNextRunOn)
{
    write("small.y4m", y4mBytes(movingPictures(176, 144, 2)));
    TOpenDialog::SetAnswerHook([this]() -> std::optional<std::string> { return path("small.y4m"); });
    Form1->Edit1->SetText("1");
    // Going back to false shows that the choice can be undone and is not merely picked up once.
    for (const bool fit : {false, true, false}) {
        // Click toggles the item, so it is clicked only when its state differs from the wanted
        // one.
        if (fit != Form1->FitVideos1->Checked()) Form1->FitVideos1->Click();
        // Without this the run below could start before the click has taken effect.
        QCoreApplication::processEvents(); // menu choices are dispatched
        EXPECT_EQ(Form1->FitVideos1->Checked(), fit);
        startRun(*findMethod("ds"));
        findMethod("ds")->timer->Fire();
        // Unfitted pictures keep their own size; fitted ones are doubled, from 176x144 to 352x288.
        EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Image().size(), fit ? QSize(352, 288) : QSize(176, 144));
    }
    // The session outlives this test, so the option is left off for whatever runs next in the
    // process.
    Form1->Session->frames.videoOptions().scale = false;
}

TEST_F(VideoInput, BadVideosAndOptionsAreRefusedByName)
{
    write("noise.yuv", std::string(1000, 'x'));
    const struct {
        QStringList args;
        int exitCode;
        // Exit code 1 goes with an input that cannot be used, 2 with an option value that cannot
        // be read. Raw .yuv data carries no size, hence the first message. In the second case the
        // size is given, but 1000 bytes are far fewer than the 101,376 luma samples of one 352x288
        // picture.
        const char* inError;
    } cases[] = {
        {{pathText("noise.yuv")}, 1, "--size WxH"},
        {{"--size", "352x288", pathText("noise.yuv")}, 1, "noise.yuv"},
        {{"--size", "big", QString::fromStdString(y4m())}, 2, "--size needs"},
        {{pathText("missing.y4m")}, 1, "missing.y4m"},
    };
    for (const auto& c : cases) {
        const RunnerResult r = runner(QStringList{"--method", "ds", "--quiet"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
    }
}

} // namespace
