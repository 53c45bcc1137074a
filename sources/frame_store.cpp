#include "sources/frame_store.h"

#include "core/picture_luma.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

// What the frames held at once may take, and the window's bounds.
constexpr int64_t windowBytes = int64_t(256) << 20;
constexpr int64_t minWindow = 4, maxWindow = 64;

int64_t frameBytes(const Frame& f)
{
    return int64_t(f.picture.sizeInBytes()) + (f.luma ? int64_t(f.luma->pixels.size()) : 0);
}

} // namespace

class FrameStore::Reader : public FrameSource {
public:
    Reader(std::shared_ptr<FrameStore> store, int i, std::shared_ptr<FrameSource> source)
        : store_(std::move(store)), i_(i), source_(std::move(source))
    {
    }
    ~Reader() override { store_->leave(i_); }

    // What only names the sequence or counts its files asks the source
    // directly: none of it changes the source's state.
    std::string name() const override { return source_->name(); }
    int32_t framesPresent() override { return source_->framesPresent(); }
    using FrameSource::frame;
    Frame frame(int32_t n, FrameNeeds needs) override { return store_->frame(i_, n, needs); }
    std::string describeFrame(int32_t n) const override { return source_->describeFrame(n); }
    void recycle(QImage&& picture) override { store_->recycle(std::move(picture)); }
    std::string truthFileName(int32_t k) const override { return source_->truthFileName(k); }
    TruthFiles truthFiles(int32_t k) const override { return source_->truthFiles(k); }
    std::shared_ptr<PairTruth> truth(int32_t k, const std::function<PairTruth()>& read) override
    {
        return store_->truth_.take(k, i_, read);
    }
    std::vector<std::string> warnings() const override { return source_->warnings(); }
    double heldUpMilliseconds() const override { return store_->heldUpMilliseconds(i_); }

private:
    std::shared_ptr<FrameStore> store_;
    int i_;
    std::shared_ptr<FrameSource> source_;
};

FrameStore::FrameStore(Opener open, int readers, FrameNeeds needs, WorkSlots* workSlots)
    : open_(std::move(open)), needs_(needs), workSlots_(workSlots), readers_(size_t(std::max(readers, 0))),
      reading_(std::max(readers, 0)), truth_(readers)
{
}

std::shared_ptr<FrameSource> FrameStore::reader(int i)
{
    std::lock_guard lock(mutex_);
    if (!source_) source_ = open_();
    return std::make_shared<Reader>(shared_from_this(), i, source_);
}

void FrameStore::leave(int i)
{
    truth_.leave(i);
    std::lock_guard lock(mutex_);
    ReaderState& r = readers_.at(size_t(i));
    if (r.left) return;
    const int64_t before = slowest();
    r.left = true;
    if (--reading_ == 0) {
        frames_.clear();
        source_.reset(); // the readers still about keep theirs
    }
    dropPassed();
    if (slowest() != before) advanced_.notify_all();
}

double FrameStore::heldUpMilliseconds(int i) const
{
    std::lock_guard lock(mutex_);
    return readers_.at(size_t(i)).heldUpMs;
}

int64_t FrameStore::decodes() const
{
    std::lock_guard lock(mutex_);
    return decodes_;
}

size_t FrameStore::mostHeld() const
{
    std::lock_guard lock(mutex_);
    return mostHeld_;
}

int64_t FrameStore::slowest() const
{
    int64_t least = INT64_MAX;
    for (const ReaderState& r : readers_)
        if (!r.left) least = std::min<int64_t>(least, r.position);
    return least;
}

void FrameStore::dropPassed()
{
    const int64_t least = slowest();
    frames_.erase(frames_.begin(), frames_.lower_bound(int32_t(std::min<int64_t>(least, INT32_MAX))));
}

template <class Ready>
void FrameStore::waitGivingUpSlot(std::unique_lock<std::mutex>& lock, Ready ready)
{
    // Never waits for a slot while holding the store: the runs that hold
    // slots may need it to go on.
    if (workSlots_) {
        lock.unlock();
        workSlots_->release();
        lock.lock();
    }
    advanced_.wait(lock, ready);
    if (workSlots_) {
        lock.unlock();
        workSlots_->acquire();
        lock.lock();
    }
}

Frame FrameStore::frame(int i, int32_t n, FrameNeeds needs)
{
    std::unique_lock lock(mutex_);
    const int64_t before = slowest();
    readers_.at(size_t(i)).position = n;
    if (slowest() != before) {
        dropPassed();
        advanced_.notify_all();
    }
    // A reader a window ahead of the slowest waits until it is half a window
    // ahead: the readers then wake once every half window, not every frame.
    if (n >= slowest() + window_) {
        const auto start = std::chrono::steady_clock::now();
        auto near = [&] { return n < slowest() + window_ / 2; };
        while (!near()) waitGivingUpSlot(lock, near);
        readers_.at(size_t(i)).heldUpMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    const FrameNeeds decodeNeeds = needs == FrameNeeds::picture ? FrameNeeds::picture : needs_;
    for (;;) {
        const auto it = frames_.find(n);
        if (it != frames_.end() && (needs == FrameNeeds::lumaOnly || !it->second.picture.isNull())) return it->second;
        if (!decoding_) break;
        decoded_.wait(lock, [&] { return !decoding_; });
    }
    decoding_ = true;
    const std::shared_ptr<FrameSource> source = source_;
    lock.unlock();
    Frame f;
    try {
        {
            std::lock_guard use(sourceMutex_);
            f = source->frame(n, decodeNeeds);
        }
        // A source with no luma of its own (an RGB video): made here once,
        // not by every run.
        if (!f.luma && !f.picture.isNull()) {
            auto luma = std::make_shared<LumaPlane>();
            fillPictureLuma(f.picture, *luma);
            f.luma = std::move(luma);
        }
    } catch (...) {
        // Not kept: each reader that asks for the frame meets the error itself.
        lock.lock();
        decoding_ = false;
        decoded_.notify_all();
        throw;
    }
    lock.lock();
    decoding_ = false;
    ++decodes_;
    if (!windowKnown_) {
        window_ = std::clamp(windowBytes / std::max<int64_t>(frameBytes(f), 1), minWindow, maxWindow);
        windowKnown_ = true;
    }
    if (n >= slowest()) {
        frames_[n] = f;
        mostHeld_ = std::max(mostHeld_, frames_.size());
    }
    decoded_.notify_all();
    return f;
}

void FrameStore::recycle(QImage&& picture)
{
    // Only a picture no reader holds any more, and only when the source is
    // free: a reader that is decoding is not held up for it.
    if (!picture.isDetached()) return;
    std::shared_ptr<FrameSource> source;
    {
        std::lock_guard lock(mutex_);
        source = source_;
    }
    std::unique_lock use(sourceMutex_, std::try_to_lock);
    if (use && source) source->recycle(std::move(picture));
}
