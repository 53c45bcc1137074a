// What the bitmap fuzz targets pass over: a file whose headers pass the
// check but claim a picture of more than a million pixels. Such a picture
// goes through the same code as a small one, only a hundred times slower
// (tens of megabytes allocated, decoded and converted), and a few of them in
// the corpus would take most of a minute's inputs; the check's own limits
// for them are held by the hostile-input tests.
#pragma once

#include "sources/bitmap_check.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

inline bool claimsHugePicture(const uint8_t* data, size_t size)
{
    BitmapHeader header;
    if (!bitmapProblem(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), &header).empty())
        return false;
    return std::llabs(header.width) * std::llabs(header.height) > (int64_t(1) << 20);
}
