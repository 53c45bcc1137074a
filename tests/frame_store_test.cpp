// The frames of one sequence shared by runs side by side, and the one way
// every input is opened.
#include "core/exceptions.h"
#include "core/picture_luma.h"
#include "sources/bmp_folder_source.h"
#include "sources/frame_store.h"
#include "sources/open_sequence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Frame n is an 8 x 8 picture of grey n (its luma n); frame `broken` cannot
// be read. Counts how often each frame is decoded.
class CountingSource : public FrameSource {
public:
    explicit CountingSource(int frames, int broken = -1, bool luma = true)
        : decodes(size_t(frames)), frames_(frames), broken_(broken), luma_(luma)
    {
    }
    std::string name() const override { return "counting"; }
    int32_t framesPresent() override { return frames_; }
    using FrameSource::frame;
    Frame frame(int32_t n, FrameNeeds needs) override
    {
        EXPECT_FALSE(inUse_.exchange(true)) << "two readers in the source at once";
        ++decodes.at(size_t(n));
        std::this_thread::yield();
        inUse_ = false;
        if (n == broken_) throw EInvalidGraphic("frame " + std::to_string(n) + " is broken");
        Frame f;
        if (luma_) {
            auto luma = std::make_shared<LumaPlane>();
            luma->resize(8, 8);
            std::fill(luma->pixels.begin(), luma->pixels.end(), uint8_t(n));
            f.luma = std::move(luma);
        }
        if (needs == FrameNeeds::picture || !luma_) {
            f.picture = QImage(8, 8, QImage::Format_RGB32);
            f.picture.fill(qRgb(n, n, n));
        }
        return f;
    }
    std::string describeFrame(int32_t n) const override { return "frame " + std::to_string(n); }

    std::vector<std::atomic<int>> decodes;

private:
    int frames_, broken_;
    bool luma_; // false: pictures alone, as an RGB video gives them
    std::atomic<bool> inUse_ = false;
};

// Reads the pairs (k, k + 1) as a run does, checking every frame.
void readPairs(FrameSource& source, int pairs, FrameNeeds needs, std::chrono::microseconds pause = {})
{
    for (int k = 0; k < pairs; ++k)
        for (int n : {k, k + 1}) {
            const Frame f = source.frame(n, needs);
            ASSERT_TRUE(f.luma);
            EXPECT_EQ(f.luma->pixels[0], uint8_t(n));
            if (needs == FrameNeeds::picture) EXPECT_EQ(f.picture.pixel(0, 0), qRgb(n, n, n));
            std::this_thread::sleep_for(pause);
        }
}

TEST(FrameStore, EveryFrameIsDecodedOnceForReadersOfEverySpeedWithinItsWindow)
{
    // Fewer work workSlots than readers: a reader that waits for a slower one
    // gives up its slot, or the readers not yet under way never start.
    for (const int slotCount : {1, 2, 4}) {
        SCOPED_TRACE(slotCount);
        constexpr int frames = 301, readers = 4;
        auto source = std::make_shared<CountingSource>(frames);
        WorkSlots workSlots(slotCount);
        auto store = std::make_shared<FrameStore>([source] { return source; }, readers, FrameNeeds::picture, &workSlots);
        std::vector<std::thread> threads;
        for (int i = 0; i < readers; ++i)
            threads.emplace_back([&, i] {
                workSlots.acquire();
                {
                    const std::shared_ptr<FrameSource> reader = store->reader(i);
                    // Reader 0 is far slower than the others.
                    readPairs(*reader, frames - 1, i % 2 ? FrameNeeds::lumaOnly : FrameNeeds::picture,
                              std::chrono::microseconds(i == 0 ? 50 : 0));
                }
                workSlots.release();
            });
        for (std::thread& t : threads) t.join();
        for (int n = 0; n < frames; ++n) EXPECT_EQ(source->decodes[size_t(n)], 1) << "frame " << n;
        EXPECT_EQ(store->decodes(), frames);
        // 8 x 8 frames: a window of 64, so the fast readers waited for the slow one.
        EXPECT_LE(store->mostHeld(), 66u);
        EXPECT_EQ(source.use_count(), 2); // here and in the opener: the store let it go
    }
}

// Each pair's truth is read once however many readers ask, by the first,
// the others waiting for that read; a reader that leaves early keeps none
// back, and a failed read is every reader's.
TEST(FrameStore, EachPairsTruthIsReadOnceForEveryReader)
{
    constexpr int pairs = 40, readers = 3;
    auto source = std::make_shared<CountingSource>(pairs + 1);
    auto store = std::make_shared<FrameStore>([source] { return source; }, readers, FrameNeeds::lumaOnly);
    std::vector<std::atomic<int>> reads(pairs);
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int i = 0; i < readers; ++i)
        threads.emplace_back([&, i] {
            const std::shared_ptr<FrameSource> reader = store->reader(i);
            for (int k = 0; k < (i == 2 ? 5 : pairs); ++k) { // reader 2 leaves after five pairs
                const std::shared_ptr<PairTruth> t = reader->truth(k, [&] {
                    ++reads[size_t(k)];
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                    PairTruth read;
                    if (k == 7) read.problem = "pair 7 is broken";
                    else read.flow = FlowTruth{k, 1, std::vector<float>(2 * size_t(k)), {}};
                    return read;
                });
                wrong += k == 7 ? t->problem != "pair 7 is broken" : !t->flow || t->flow->width != k;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    for (int k = 0; k < pairs; ++k) EXPECT_EQ(reads[size_t(k)], 1) << "pair " << k;
    EXPECT_EQ(store->truthReads(), pairs);
}

TEST(FrameStore, ARunThatNeverStartsHoldsNobodyUpAndAFrameThatFailsFailsForEveryReader)
{
    auto source = std::make_shared<CountingSource>(200, 150);
    auto store = std::make_shared<FrameStore>([source] { return source; }, 3, FrameNeeds::lumaOnly);
    store->leave(2); // its run failed before it read anything
    const std::shared_ptr<FrameSource> slow = store->reader(1);
    std::thread fast([&] {
        const std::shared_ptr<FrameSource> reader = store->reader(0);
        readPairs(*reader, 149, FrameNeeds::lumaOnly);
        try {
            reader->frame(150, FrameNeeds::lumaOnly);
            ADD_FAILURE() << "frame 150 read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "frame 150 is broken");
        }
    });
    readPairs(*slow, 149, FrameNeeds::lumaOnly);
    fast.join();
    EXPECT_THROW(slow->frame(150, FrameNeeds::lumaOnly), EInvalidGraphic);
    EXPECT_EQ(source->decodes[150], 2); // not kept: each reader meets the error itself
    EXPECT_EQ(source->decodes[149], 1);
    // A picture asked of a store of luma alone is decoded with it.
    EXPECT_EQ(slow->frame(149, FrameNeeds::picture).picture.pixel(0, 0), qRgb(149, 149, 149));
}

TEST(FrameStore, AFrameWithoutLumaOfItsOwnGetsItOnceForEveryReader)
{
    auto source = std::make_shared<CountingSource>(3, -1, false);
    auto store = std::make_shared<FrameStore>([source] { return source; }, 2, FrameNeeds::lumaOnly);
    const std::shared_ptr<FrameSource> a = store->reader(0), b = store->reader(1);
    const Frame fa = a->frame(1, FrameNeeds::lumaOnly), fb = b->frame(1, FrameNeeds::lumaOnly);
    ASSERT_TRUE(fa.luma);
    EXPECT_EQ(fa.luma, fb.luma); // one plane, shared
    LumaPlane expected;
    fillPictureLuma(fa.picture, expected);
    EXPECT_EQ(fa.luma->pixels, expected.pixels);
}

TEST(OpenSequence, AFolderIsItsBitmapsAndAnythingElseAVideoNamedInItsError)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::shared_ptr<FrameSource> bitmaps = openSequence(folder);
    ASSERT_TRUE(dynamic_cast<BmpFolderSource*>(bitmaps.get()));
    EXPECT_EQ(bitmaps->name(), "\"" + folder + "\"");
    EXPECT_EQ(bitmaps->framesPresent(), 0);
    // The folder given, not the current one.
    EXPECT_EQ(bitmaps->describeFrame(3), "\"" + folder + "/I (3).bmp\"");
    QDir::setCurrent(QDir::tempPath());
    EXPECT_EQ(bitmaps->describeFrame(3), "\"" + folder + "/I (3).bmp\"");

    QFile text(dir.path() + "/notes.y4m");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video\n");
    text.close();
    struct Case {
        std::string path;
        bool openError;
    };
    for (const Case& c : {Case{folder + "/missing.mp4", true}, Case{folder + "/notes.y4m", false}}) {
        SCOPED_TRACE(c.path);
        try {
            openSequence(c.path);
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("\"" + c.path + "\""), std::string::npos) << e.Message();
            EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
            EXPECT_EQ(dynamic_cast<const EFOpenError*>(&e) != nullptr, c.openError) << e.Message();
        }
    }
}

} // namespace
