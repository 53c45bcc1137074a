/*
 * Lets tests drive the real form by hand: a folder of generated frames answers the file dialog, a
 * command starts a run, and ticks are called directly in place of the event loop. Each such tick
 * goes through one function, which copies the samples of a pass to the live recording observer.
 * The dialog's answer, the error sink and its list, the observer and the cached frame reader are
 * shared by the whole process and outlast the test that set them. Separate programs, the runner
 * and Python, are started as child processes and judged by exit code and output.
 */
#include "tests/support.h"

#include "app/run_control.h"
#include "app/window_session.h"
#include "sources/bmp_folder_source.h"

#include "demo/demo_sequence.h"
#include "platform/application.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QProcess>

FrameFolder::FrameFolder() = default;

std::string FrameFolder::path() const { return dir_.path().toStdString(); }

bool FrameFolder::write(int n, const QImage& image)
{
    return saveFrameBmp(image, path() + "/I (" + std::to_string(n) + ").bmp");
}

void FrameFolder::writeBytes(int n, const std::string& bytes)
{
    QFile f(QString::fromStdString(path() + "/I (" + std::to_string(n) + ").bmp"));
    // Truncating matters when frame n exists already: a shorter content would otherwise keep the
    // tail of the old file.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes.data(), qint64(bytes.size()));
}

void FrameFolder::confirmDialogs() const
{
    // The file is never created; it only gives the dialog a path inside the folder. The hook holds
    // its own copy of the path and stays set until another replaces it.
    const std::string file = path() + "/chosen.txt";
    TOpenDialog::SetAnswerHook([file]() -> std::optional<std::string> { return file; });
}

void cancelDialogs()
{
    TOpenDialog::SetAnswerHook([]() -> std::optional<std::string> { return std::nullopt; });
}

std::vector<std::string>& shownErrors()
{
    // Nothing here empties the list, so a test that counts messages must clear it through the
    // returned reference.
    static std::vector<std::string> errors;
    return errors;
}

void captureErrors()
{
    Application->SetErrorSink([](const std::string& m) { shownErrors().push_back(m); });
}

QImage distinctFrame(uint32_t seed)
{
    // The 101376 pixel indexes stay far below 2^24, so none repeats under the mask. Pixel (0, 0)
    // has index 0, and its colour is the seed itself.
    QImage img(352, 288, QImage::Format_RGB32);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 352; ++x) {
            // An odd multiplier is a bijection modulo 2^24: all colours differ.
            const uint32_t c = (uint32_t(y * 352 + x) * 40503u + seed) & 0xFFFFFF;
            img.setPixel(x, y, 0xFF000000u | c);
        }
    return img;
}

QImage shifted(const QImage& img, int dx, int dy)
{
    QImage out(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // With dx = 3, out(3, y) comes from img(0, y), and columns 0 to 2 have no source and
            // take fresh colours.
            const int sx = x - dx, sy = y - dy;
            const bool inside = sx >= 0 && sy >= 0 && sx < img.width() && sy < img.height();
            // Fresh colours: indexes beyond the frame's own under the same map.
            const uint32_t fresh = (uint32_t(200000 + y * 352 + x) * 40503u + 1) & 0xFFFFFF;
            out.setPixel(x, y, inside ? img.pixel(sx, sy) : (0xFF000000u | fresh));
        }
    return out;
}

QImage uniformFrame(QRgb colour, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

void loadFrame(TImage* image, int32_t n)
{
    // One reader per folder, as a run keeps it.
    static std::unique_ptr<BmpFolderSource> source;
    const std::string folder = QDir::currentPath().toStdString();
    // The reader is kept between calls and tests, and replaced only when the current directory has
    // changed.
    if (!source || source->folder() != folder) source = std::make_unique<BmpFolderSource>(folder);
    image->Show(source->frame(n).picture);
}

Run* windowRun() { return Form1->Session->run.get(); }

const RunTotals& runState()
{
    // Static because a reference is returned; it stands in for the totals while there is no run.
    static const RunTotals none{};
    return windowRun() ? windowRun()->state() : none;
}

// Needs a run: unlike runState, this has no fallback for null.
WorkStore& workStore() { return windowRun()->store(); }

const VectorField& lastField() { return workStore().field; }

namespace {
// Holds one observer at a time: a second takes over from the first, and the end of either stops
// the recording.
RecordingObserver* recording = nullptr;

// One tick; a pass it made goes to the recording observer.
void tickAndRecord(const std::function<void()>& tick)
{
    const Run* run = windowRun();
    // Copied before the tick, as runState returns a reference to live totals. A tick that changes
    // neither run nor frame index made no pass, and recording it would add the previous samples
    // twice.
    const int32_t before = runState().frameIndex;
    tick();
    if (recording && (windowRun() != run || runState().frameIndex != before))
        lastField().forEachSample([](const FieldSample& s) { recording->samples.push_back(s); });
}
} // namespace

RecordingObserver::RecordingObserver() { recording = this; }
RecordingObserver::~RecordingObserver() { recording = nullptr; }

int runToEnd(TTimer* timer, void (TForm1::*tick)(TObject*), int maxTicks)
{
    int ticks = 0;
    // The limit ends the loop if the timer never goes off, so a result equal to maxTicks may mean
    // an unfinished run.
    while (timer->Enabled() && ticks < maxTicks) {
        tickAndRecord([&] { (Form1->*tick)(timer); });
        ++ticks;
    }
    return ticks;
}

int runToEnd(TTimer* timer, int maxTicks)
{
    int ticks = 0;
    while (timer->Enabled() && ticks < maxTicks) {
        tickAndRecord([&] { timer->Fire(); });
        ++ticks;
    }
    return ticks;
}

QImage surface() { return Form1->RenderSurface(); }

TColor surfacePixel(const QImage& s, int x, int y) { return fromQRgb(s.pixel(x, y)); }

void runOnePass(const FrameFolder& folder, void (TForm1::*command)(TObject*), void (TForm1::*tick)(TObject*))
{
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    (Form1->*command)(nullptr);
    tickAndRecord([&] { (Form1->*tick)(nullptr); });
}

void runOnePass(const FrameFolder& folder, const MethodEntry& method)
{
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    startRun(method);
    tickAndRecord([&] { method.timer->Fire(); });
}

RunnerResult runner(const QStringList& args)
{
    QProcess p;
    p.start(MECOMPARE_RUN, args);
    p.waitForFinished(120000);
    // A crashed process has no valid exit code, so it is reported as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

std::vector<std::string> lines(const QString& path)
{
    QFile f(path);
    // An unreadable file gives no lines, the same as an empty one, so callers should check the
    // size before indexing.
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) out.push_back(l.toStdString());
    return out;
}

QString pythonWith(const char* module)
{
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        QProcess p;
        p.start(candidate, {"-c", QString("import ") + module});
        // An interpreter that is missing, hangs or lacks the module fails this test, and the next
        // candidate is tried.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return candidate;
    }
    return {};
}
