#include "store/planes.h"

#include <cstdlib>
#include <new>

void FreePlane::operator()(void* plane) const { std::free(plane); }

namespace {
template <class P>
PlanePtr<P> zeroPlane()
{
    void* memory = std::calloc(1, sizeof(P));
    if (!memory) throw std::bad_alloc();
    return PlanePtr<P>(static_cast<P*>(memory));
}
} // namespace

PlanePtr<Plane> newZeroPlane() { return zeroPlane<Plane>(); }
PlanePtr<TssPlane> newZeroTssPlane() { return zeroPlane<TssPlane>(); }
