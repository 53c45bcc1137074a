// SATD, the sum of absolute transformed differences: the difference of two
// blocks split into 4 x 4 sub-blocks, each transformed by the 4 x 4 Hadamard
// matrix (rows, then columns), and the absolute coefficients summed. As the
// H.264 reference encoder's 4 x 4 Hadamard SAD, each sub-block's sum s is
// halved rounding half up, (s + 1) >> 1, and the halves are summed; the
// halving puts SATD on the scale of SAD.
#pragma once

#include <cstddef>
#include <cstdint>

// The SATD of two width x height blocks (multiples of 4).
uint32_t satd(const uint8_t* current, ptrdiff_t currentStride, const uint8_t* reference, ptrdiff_t referenceStride,
              int width, int height);
