// Runs on worker threads, results handed back in order.
#pragma once

#include "runner/method_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs side by side (methods, or methods over sequences), each its own run
// over its own source, on every core: the results come back in the runs'
// order, and the caller prints and commits nothing of a run before every
// run ahead of it is done, so the output is what one run after another
// gives. abandonAfter ends the work early.
class SideBySide {
public:
    using RunOne = std::function<MethodResult(size_t i, WorkStore& memory)>;
    SideBySide(size_t runs, RunOne run, int jobs) : runs_(runs), run_(std::move(run)), results_(runs), done_(runs, false)
    {
        const size_t workers = jobs > 0 ? size_t(jobs) : std::max(1u, std::thread::hardware_concurrency());
        for (size_t i = 0; i < std::min(workers, runs); ++i) workers_.emplace_back([this] { work(); });
    }
    ~SideBySide()
    {
        stop_ = true;
        for (std::thread& t : workers_) t.join();
    }
    // The result of run i, once it is there.
    MethodResult& result(size_t i)
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return bool(done_[i]); });
        return results_[i];
    }
    // Starts no more runs, waits for those under way and hands back what
    // the runs after i left.
    std::vector<MethodResult> abandonAfter(size_t i)
    {
        stop_ = true;
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        return {std::make_move_iterator(results_.begin() + ptrdiff_t(i) + 1), std::make_move_iterator(results_.end())};
    }

private:
    void work()
    {
        WorkStore memory; // the worker's runs one after another use it in turn
        for (size_t i; !stop_ && (i = next_++) < runs_;) {
            MethodResult r = run_(i, memory);
            std::lock_guard lock(mutex_);
            results_[i] = std::move(r);
            done_[i] = true;
            finished_.notify_all();
        }
    }

    const size_t runs_;
    RunOne run_;
    std::vector<MethodResult> results_;
    std::vector<bool> done_;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
};

