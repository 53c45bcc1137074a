// Helpers shared by the tests: frame folders made on the spot, the dialog
// answered without a person, and ticks driven by hand.
#pragma once

#include "app/Unit1.h"
#include "engine/run.h"
#include "store/work_store.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

// A temporary folder of frames "I (n).bmp".
class FrameFolder {
public:
    FrameFolder();
    std::string path() const;
    bool write(int n, const QImage& image); // false when it cannot be written
    void writeBytes(int n, const std::string& bytes);
    // Confirms "any file" in this folder whenever a command shows its dialog.
    void confirmDialogs() const;

private:
    QTemporaryDir dir_;
};

void cancelDialogs();

// Every message the application would show, in order.
std::vector<std::string>& shownErrors();
void captureErrors();

// A 352x288 frame whose pixels all have different colours.
QImage distinctFrame(uint32_t seed = 1);
// img moved by (dx, dy): out(x, y) = img(x - dx, y - dy); uncovered pixels
// take fresh colours that occur nowhere in img.
QImage shifted(const QImage& img, int dx, int dy);
QImage uniformFrame(QRgb colour, int w = 352, int h = 288);

// The window's current run (null before a confirmed command), its state and
// working memory, and the samples of its last pass.
Run* windowRun();
const RunTotals& runState();
WorkStore& workStore();
const VectorField& lastField();

// Loads frame n of the current folder into image, as a run's frame step
// reads it; raises an error naming the file and leaves the control's picture
// as it was on failure.
void loadFrame(TImage* image, int32_t n);

// Calls the tick handler until its timer goes off (at most maxTicks); without
// a handler, the timer's own.
int runToEnd(TTimer* timer, void (TForm1::*tick)(TObject*), int maxTicks = 1000);
int runToEnd(TTimer* timer, int maxTicks = 1000);

// The client surface as the window shows it (controls and canvas).
QImage surface();
TColor surfacePixel(const QImage& surface, int x, int y);

// Collects the samples of every pass that runToEnd or runOnePass runs while
// it lives.
class RecordingObserver {
public:
    RecordingObserver();
    ~RecordingObserver();
    std::vector<FieldSample> samples;
};

// Runs one pass of a method on frames 0 and 1 of folder, from its command.
void runOnePass(const FrameFolder& folder, void (TForm1::*command)(TObject*), void (TForm1::*tick)(TObject*));
void runOnePass(const FrameFolder& folder, const MethodEntry& method);

// The runner's real binary with args: its exit code and its two outputs.
struct RunnerResult {
    int exitCode;
    std::string out, err;
};
RunnerResult runner(const QStringList& args);

// The non-empty lines of a text file.
std::vector<std::string> lines(const QString& path);

// A Python that can import module (the independent references of NumPy
// and OpenCV), or empty.
QString pythonWith(const char* module);
