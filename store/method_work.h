// Working memory a method keeps from pass to pass beyond the pixel methods'
// planes (a dense flow method's planes, or a library's own state). A method
// derives its own and finds it in the store with workOf: a store that served
// another method gets a fresh one, made on the first pass, kept for the next.
#pragma once

#include <memory>

struct MethodWork {
    virtual ~MethodWork() = default;
};

// The store's work of type Work, made when the store holds none (or another
// method's).
template <class Work>
Work& workOf(std::unique_ptr<MethodWork>& slot)
{
    if (auto* own = dynamic_cast<Work*>(slot.get())) return *own;
    slot = std::make_unique<Work>();
    return static_cast<Work&>(*slot);
}
