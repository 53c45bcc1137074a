// The lengths of H.264's Exp-Golomb codes (ITU-T H.264, clause 9.1 and
// 9.1.1): ue(v) codes codeNum in 2 floor(log2(codeNum + 1)) + 1 bits; se(v)
// codes k as codeNum 2k - 1 for k > 0 and -2k for k <= 0 (Table 9-3). A
// vector difference is coded as two se(v), in quarter pixels.
#pragma once

#include <bit>
#include <cstdint>

constexpr int ueBits(uint32_t codeNum) { return 2 * (std::bit_width(uint64_t(codeNum) + 1) - 1) + 1; }

constexpr uint32_t seCodeNum(int k) { return k > 0 ? 2 * uint32_t(k) - 1 : 2 * uint32_t(-int64_t(k)); }

constexpr int seBits(int k) { return ueBits(seCodeNum(k)); }
