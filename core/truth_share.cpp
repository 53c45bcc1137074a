#include "core/truth_share.h"

TruthShare::TruthShare(int runs) : left_(size_t(runs > 0 ? runs : 0), false) {}

bool TruthShare::allTook(const Entry& e) const
{
    for (size_t i = 0; i < left_.size(); ++i)
        if (!left_[i] && !e.taken[i]) return false;
    return true;
}

std::shared_ptr<PairTruth> TruthShare::take(int32_t k, int i, const std::function<PairTruth()>& read)
{
    std::unique_lock lock(mutex_);
    // (Not a structured binding: clang 14 cannot capture one in the wait's lambda.)
    const auto emplaced = entries_.try_emplace(k);
    auto at = emplaced.first;
    if (emplaced.second) {
        at->second.taken.assign(left_.size(), false);
        lock.unlock(); // the others wait on this entry only
        auto truth = std::make_shared<PairTruth>(read());
        lock.lock();
        at = entries_.find(k); // (std::map keeps it where it was; found again for clarity)
        at->second.truth = std::move(truth);
        ++reads_;
        read_.notify_all();
    } else {
        read_.wait(lock, [&] { return at->second.truth != nullptr; });
    }
    std::shared_ptr<PairTruth> truth = at->second.truth;
    if (size_t(i) < at->second.taken.size()) at->second.taken[size_t(i)] = true;
    if (allTook(at->second)) entries_.erase(at);
    return truth;
}

void TruthShare::leave(int i)
{
    std::lock_guard lock(mutex_);
    if (size_t(i) >= left_.size()) return;
    left_[size_t(i)] = true;
    for (auto at = entries_.begin(); at != entries_.end();)
        at = at->second.truth && allTook(at->second) ? entries_.erase(at) : std::next(at);
}

int64_t TruthShare::reads() const
{
    std::lock_guard lock(mutex_);
    return reads_;
}
