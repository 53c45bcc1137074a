// The picture size a PNG claims in its IHDR chunk (big-endian width and
// height after the signature, the chunk's length and its type), read
// before a decoder sees the bytes so that a target can keep its inputs
// cheap; none for bytes too short to hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

inline std::optional<std::pair<int64_t, int64_t>> pngClaimedSize(const uint8_t* data, size_t size)
{
    if (size < 24) return std::nullopt;
    auto big = [data](size_t at) {
        return int64_t(data[at]) << 24 | int64_t(data[at + 1]) << 16 | int64_t(data[at + 2]) << 8 | data[at + 3];
    };
    return std::pair{big(16), big(20)};
}
