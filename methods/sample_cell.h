// The cells the samples of the pixel searches stand for.
#pragma once

#include "core/vector_field.h"

#include <cstdint>

// The square of side 5 centred on the sample: the pixels NTSS and TSS stand for.
inline CellRect pixelSearchCell(int32_t x, int32_t y) { return {x - 2, y - 2, 5, 5}; }
