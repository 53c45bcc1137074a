// The processors that runs side by side share (-j N): a run holds one of the
// N slots while it works and gives it up while it waits for other runs, so
// that more runs than slots may be under way and still no more than N work
// at once.
#pragma once

#include <condition_variable>
#include <mutex>

class WorkSlots {
public:
    explicit WorkSlots(int count) : free_(count) {}
    WorkSlots(const WorkSlots&) = delete;
    WorkSlots& operator=(const WorkSlots&) = delete;

    void acquire()
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return free_ > 0; });
        --free_;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
};
