// The truth of each pair read once for every run that reads one sequence
// side by side (sources/frame_store.h): the first run to ask reads it, the
// others wait for that read and share it, and it is let go once every run
// still reading has taken it. A run ahead holds at most as many truths as
// the frame store lets it run ahead by frames.
#pragma once

#include "core/pair_truth.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TruthShare {
public:
    explicit TruthShare(int runs);
    TruthShare(const TruthShare&) = delete;
    TruthShare& operator=(const TruthShare&) = delete;
    // The truth of pair k for run i (0 <= i < runs), read by read when no
    // run has read it yet. Shared: the caller does not change it.
    std::shared_ptr<PairTruth> take(int32_t k, int i, const std::function<PairTruth()>& read);
    // Run i takes no more (its run ended): truths are no longer kept for it.
    void leave(int i);
    // How many truths have been read, in all.
    int64_t reads() const;

private:
    struct Entry {
        std::shared_ptr<PairTruth> truth; // null while being read
        std::vector<bool> taken;
    };
    bool allTook(const Entry& e) const;
    mutable std::mutex mutex_;
    std::condition_variable read_;
    std::vector<bool> left_;
    std::map<int32_t, Entry> entries_;
    int64_t reads_ = 0;
};
