// A pass's fills, searches and per-sample statistics allocate nothing of
// their own: counted by replacing the global operator new in this test
// program. (Decoding pictures and painting are the platform's and may.)
#include "tests/support.h"

#include "frames/frame_source.h"
#include "methods/methods.h"

#include <QDir>

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// The sanitizers bring their own operator new, and this one would confuse
// their bookkeeping; there the test is skipped.
#ifndef MECOMPARE_SANITIZED
void* operator new(std::size_t size)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

template <class F>
long allocationsIn(F work)
{
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

TEST(Allocation, FillsAndSearchesOfEveryMethodAllocateNothing)
{
#ifdef MECOMPARE_SANITIZED
    GTEST_SKIP() << "operator new belongs to the sanitizers here";
#endif
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, shifted(distinctFrame(1), 2, 1));
    QDir::setCurrent(QString::fromStdString(folder.path()));
    loadFrame(Form1->Image1, 0);
    loadFrame(Form1->Image2, 1);
    Form1->Canvas()->SetDiscard(true); // painting is the platform's
    TRunState& s = RunState;

    EXPECT_EQ(allocationsIn([] { fillColourPlanes(RunState.currentPlane, RunState.nextPlane); }), 0);
    EXPECT_EQ(allocationsIn([&] {
                  for (s.sampleY = 5; s.sampleY < 283; s.sampleY += 5)
                      for (s.sampleX = 5; s.sampleX < 347; s.sampleX += 5) ntssSearchSample();
              }),
              0);
    for (int i = 0; i < planeCells; ++i) {
        tssPlaneA.cell[i] = s.currentPlane->cell[i];
        tssPlaneB.cell[i] = s.nextPlane->cell[i];
    }
    EXPECT_EQ(allocationsIn([&] {
                  for (s.sampleY = 5; s.sampleY < 283; s.sampleY += 5)
                      for (s.sampleX = 5; s.sampleX < 347; s.sampleX += 5) tssSearchSample(3);
              }),
              0);
    EXPECT_EQ(allocationsIn([] { fillColourPlanes(RunState.fullCurrentPlane, RunState.fullNextPlane); }), 0);
    EXPECT_EQ(allocationsIn([&] {
                  for (s.sampleY = 5; s.sampleY <= 272; s.sampleY += 7)
                      for (s.sampleX = 5; s.sampleX <= 336; s.sampleX += 7) fullSearchSample();
              }),
              0);
    for (Plane* p : {s.currentPlane, s.nextPlane}) // luminance, as a flow pass fills them
        for (int32_t& v : p->cell) v = pixelLuminance(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    EXPECT_EQ(allocationsIn([&] {
                  opticalFlowDifferences();
                  for (s.sampleY = 0; s.sampleY < 281; s.sampleY += 7)
                      for (s.sampleX = 0; s.sampleX < 345; s.sampleX += 7) opticalFlowWindow();
              }),
              0);
    // The counter does count: a string of a label's length allocates.
    EXPECT_GT(allocationsIn([] { Form1->Label9->SetCaption(std::string(40, 'x')); }), 0);
}

} // namespace
