/*
 * Walks the chunks by their length fields alone, up to IEND; CRCs are not verified and bytes after
 * IEND are ignored.
 */
#include "core/png_check.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

bool isPng(const QByteArray& bytes) { return bytes.size() >= 8 && std::memcmp(bytes.constData(), signature, 8) == 0; }

std::string pngProblem(const QByteArray& bytes)
{
    if (!isPng(bytes)) return {};
    // Each chunk: length, type, data, CRC; the last is IEND.
    for (qsizetype at = 8;;) {
        if (bytes.size() - at < 12) return "cut short";
        const uint32_t length = bigEndian(bytes, at);
        // The first test keeps the cast in range where qsizetype has 32 bits. With 20 bytes in all
        // and at = 8, only a length of 0 passes.
        if (length > uint32_t(INT32_MAX) || qsizetype(length) > bytes.size() - at - 12) return "cut short";
        if (std::memcmp(bytes.constData() + at + 4, "IEND", 4) == 0) return {};
        at += 12 + qsizetype(length);
    }
}
