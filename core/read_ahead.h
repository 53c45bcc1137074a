// Reading ahead: frames are read in order, and decoding one costs as much as
// the rest of a pass, so while a pass works on the frames it has, the next
// one is read and decoded on a second thread. One job at a time, named by a
// key (a file's path, a frame's number). The caller takes the result of the
// job it asked for, or does the work itself, so that what a load shows or
// raises never depends on the reading ahead; a job that fails gives nothing.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

template <class Key, class Result>
class ReadAhead {
public:
    using Job = std::function<std::optional<Result>()>;

    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // Stops after the job in hand.
    ~ReadAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Starts job for key on the thread (made on the first request), unless
    // key is what was asked last; a job not yet started is replaced.
    void request(const Key& key, Job job)
    {
        std::lock_guard lock(mutex_);
        if (asked_ && *asked_ == key) return;
        asked_ = key;
        pending_ = std::move(job);
        result_.reset();
        done_ = false;
        ++generation_;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    // Whether key is what was asked last and not yet taken.
    bool asked(const Key& key) const
    {
        std::lock_guard lock(mutex_);
        return asked_ && *asked_ == key;
    }

    // The result of the job for key, waiting for it if it is under way;
    // nothing when another key was asked last (that job goes on) or the job
    // gave nothing. Each result is handed out once.
    std::optional<Result> take(const Key& key)
    {
        std::unique_lock lock(mutex_);
        if (!asked_ || !(*asked_ == key)) return std::nullopt;
        finished_.wait(lock, [&] { return done_; });
        std::optional<Result> result = std::move(result_);
        asked_.reset();
        result_.reset();
        done_ = false;
        return result;
    }

    // Drops a job not yet started and waits for the one under way: the
    // caller then has what the jobs use (a decoder, say) to itself until it
    // asks again. A result that came stays to be taken.
    void settle()
    {
        std::unique_lock lock(mutex_);
        if (pending_) {
            pending_ = nullptr;
            asked_.reset();
        }
        finished_.wait(lock, [&] { return !running_; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || bool(pending_); });
            if (stopping_) return;
            Job job = std::move(pending_);
            pending_ = nullptr;
            const uint64_t generation = generation_;
            running_ = true;
            lock.unlock();
            std::optional<Result> result;
            try {
                result = job();
            } catch (...) {
                // Out of memory, say: the caller does the work itself and
                // reports what goes wrong there.
                result.reset();
            }
            job = nullptr;
            lock.lock();
            running_ = false;
            if (generation == generation_) {
                result_ = std::move(result);
                done_ = true;
            }
            finished_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::optional<Key> asked_; // what the last request named, until taken
    Job pending_;              // asked, not yet started
    std::optional<Result> result_;
    bool done_ = false;        // the job asked last has finished
    bool running_ = false;     // the thread is in a job
    bool stopping_ = false;
    uint64_t generation_ = 0;  // which request a job belongs to
    std::thread thread_;
};
