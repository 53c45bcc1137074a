// Reading one bitmap file: the checks a frame file must pass, the reuse of a
// decode of the very same unchanged file, and the picture read ahead.
#pragma once

#include "core/frame.h"

#include <QImage>

#include <string>

// The picture in the bitmap file fileName, with its luma, (relative to the current folder).
// Raises EFOpenError when the file cannot be opened (missing, a folder, not a
// regular file) and EInvalidGraphic when it holds no bitmap we can decode,
// each naming the file by its absolute path. spare is memory the caller no
// longer needs; it is decoded into when it fits and may be left empty.
Frame readBitmapFile(const std::string& fileName, QImage& spare);

// fileName as messages name it: its absolute path, in double quotes.
std::string describeBitmapFile(const std::string& fileName);

// Starts reading and decoding fileName on the second thread: a
// readBitmapFile for it soon after takes that picture if the file is
// unchanged.
void readBitmapFileAhead(const std::string& fileName);
