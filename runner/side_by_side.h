// Runs on worker threads, results handed back in order.
#pragma once

#include "core/work_slots.h"
#include "runner/method_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How many runs work at once for -j jobs (0: one per core).
inline int workSlotsFor(int jobs) { return jobs > 0 ? jobs : int(std::max(1u, std::thread::hardware_concurrency())); }

// Runs side by side (methods, or methods over sequences), each its own run,
// on as many work slots as asked for: the results come back in the runs'
// order, and the caller prints and commits nothing of a run before every
// run ahead of it is done, so the output is what one run after another
// gives. abandonAfter ends the work early.
//
// Runs that read one sequence through a frame store (sources/frame_store.h)
// must all be under way together, as the faster wait for the slowest:
// `together` runs get a thread each however few the slots, and a run that
// waits gives up its slot. ended(i) is called once for every run, when it
// has returned or when it will never start.
class SideBySide {
public:
    using RunOne = std::function<MethodResult(size_t i, WorkStore& memory)>;
    using Ended = std::function<void(size_t i)>;
    SideBySide(size_t runs, RunOne run, WorkSlots& workSlots, int jobs, size_t together = 1, Ended ended = {})
        : runs_(runs), run_(std::move(run)), ended_(std::move(ended)), workSlots_(workSlots), results_(runs), done_(runs, false)
    {
        const size_t workers = std::max(size_t(workSlotsFor(jobs)), together);
        for (size_t i = 0; i < std::min(workers, runs); ++i) workers_.emplace_back([this] { work(); });
    }
    ~SideBySide() { stop(); }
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
        stop();
        return {std::make_move_iterator(results_.begin() + ptrdiff_t(i) + 1), std::make_move_iterator(results_.end())};
    }

private:
    void stop()
    {
        // The runs not yet started never will: those under way stop waiting for them.
        for (size_t i = next_.exchange(runs_); i < runs_; ++i)
            if (ended_) ended_(i);
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    void work()
    {
        WorkStore memory; // the worker's runs one after another use it in turn
        for (size_t i; (i = next_++) < runs_;) {
            workSlots_.acquire();
            MethodResult r = run_(i, memory);
            workSlots_.release();
            if (ended_) ended_(i);
            std::lock_guard lock(mutex_);
            results_[i] = std::move(r);
            done_[i] = true;
            finished_.notify_all();
        }
    }

    const size_t runs_;
    RunOne run_;
    Ended ended_;
    WorkSlots& workSlots_;
    std::vector<MethodResult> results_;
    std::vector<bool> done_;
    std::atomic<size_t> next_ = 0;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
};
