// The 352 x 288 planes of 32-bit cells the pixel methods work on, and how
// they are made: zero-filled straight from calloc, so that their pages come
// from the system already zero and cost nothing until a method writes them.
#pragma once

#include "core/colour_rows.h"

#include <cstdint>
#include <memory>

constexpr int planeCells = frameWidth * frameHeight;

// Row-major: cell (x, y) is element y*352 + x.
struct Plane {
    int32_t cell[planeCells];
    int32_t& at(int x, int y) { return cell[y * frameWidth + x]; }
    int32_t at(int x, int y) const { return cell[y * frameWidth + x]; }
};

// Column-major: cell (x, y) is element x*288 + y.
struct TssPlane {
    int32_t cell[planeCells];
    int32_t& at(int x, int y) { return cell[x * frameHeight + y]; }
    int32_t at(int x, int y) const { return cell[x * frameHeight + y]; }
};

struct FreePlane {
    void operator()(void* plane) const;
};
template <class P>
using PlanePtr = std::unique_ptr<P, FreePlane>;
PlanePtr<Plane> newZeroPlane();
PlanePtr<TssPlane> newZeroTssPlane();
