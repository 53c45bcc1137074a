#include "store/work_planes.h"

ColourPlanes::ColourPlanes() : current(newZeroPlane()), next(newZeroPlane()) {}

TssPlanes::TssPlanes() : a(newZeroTssPlane()), b(newZeroTssPlane()) {}

FlowPlanes::FlowPlanes()
    : current(newZeroPlane()), next(newZeroPlane()), diffXX(newZeroPlane()), diffYY(newZeroPlane()),
      diffXY(newZeroPlane()), diffTX(newZeroPlane()), diffTY(newZeroPlane())
{
}

size_t WorkPlanes::bytes() const
{
    return (colour_ ? 2 * sizeof(Plane) : 0) + (tss_ ? 2 * sizeof(TssPlane) : 0) + (flow_ ? 7 * sizeof(Plane) : 0);
}
