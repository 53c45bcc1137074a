// The frames of one sequence, shared by the runs that read it side by side
// (the methods of --method all, of each sequence of a data set): a frame is
// decoded once, by the first run that asks for it, however many runs read
// it, and kept until every run that reads the sequence has passed it. Runs
// go at different speeds: one that is a window of frames ahead of the
// slowest waits for it, which bounds the memory (the window is what fits in
// a fixed budget, within 4 to 64 frames). While it waits a run gives up its
// work slot, so that a run not yet under way can start. Every frame comes
// with its luma: made once here when the source has none of its own.
#pragma once

#include "core/frame_source.h"
#include "core/truth_share.h"
#include "core/work_slots.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class FrameStore : public std::enable_shared_from_this<FrameStore> {
public:
    using Opener = std::function<std::shared_ptr<FrameSource>()>;

    // readers: how many runs will read the sequence, each through its own
    // reader; until a reader is made it counts as a run at frame 0. open
    // makes the source, once, for the first reader; the source is let go
    // when every reader has left. needs: what every frame is decoded with
    // (the picture when any of the runs reads pictures). workSlots: the work
    // slots of the runs, or null.
    FrameStore(Opener open, int readers, FrameNeeds needs, WorkSlots* workSlots = nullptr);
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    // The frames as run i (0 <= i < readers) reads them: a source of its
    // own, thread-safe against the other readers. Raises what opening the
    // source raises. The reader leaves when it is destroyed.
    std::shared_ptr<FrameSource> reader(int i);

    // Run i reads no more: its run ended, or will never start (so faster
    // runs no longer wait for it). Leaving twice is leaving once.
    void leave(int i);

    // How long reader i has waited for slower ones, in all.
    double heldUpMilliseconds(int i) const;
    // How many frames the source has decoded for the readers.
    int64_t decodes() const;
    // How many truths have been read for the readers (each pair's once).
    int64_t truthReads() const { return truth_.reads(); }
    // The most frames held at once so far.
    size_t mostHeld() const;

private:
    class Reader;
    Frame frame(int i, int32_t n, FrameNeeds needs);
    void recycle(QImage&& picture);
    int64_t slowest() const; // the frame of the slowest reader still reading
    void dropPassed();
    template <class Ready>
    void waitGivingUpSlot(std::unique_lock<std::mutex>& lock, Ready ready);

    struct ReaderState {
        int32_t position = 0; // the frame it asked for last: it is done with those before
        bool left = false;
        double heldUpMs = 0; // waiting for slower readers, in all
    };

    mutable std::mutex mutex_;
    std::condition_variable advanced_, decoded_; // the slowest reader moved on; a decode ended
    Opener open_;
    std::shared_ptr<FrameSource> source_;
    std::mutex sourceMutex_; // the source serves one caller at a time
    const FrameNeeds needs_;
    WorkSlots* const workSlots_;
    std::vector<ReaderState> readers_;
    int reading_;            // readers that have not left
    std::map<int32_t, Frame> frames_;
    bool decoding_ = false;  // a reader is in the source
    int64_t window_ = 64;    // fixed by the first frame's size
    bool windowKnown_ = false;
    int64_t decodes_ = 0;
    size_t mostHeld_ = 0;
    TruthShare truth_; // each pair's truth, read once for the readers
};
