// Whether a PNG's chunks are all there, checked before a decoder sees it:
// libpng reports a cut-short file on standard error itself, a line besides
// the program's own message.
#pragma once

#include <QByteArray>

#include <string>

// Empty for bytes that are no PNG or whose chunks run whole up to IEND;
// else what is wrong ("cut short").
std::string pngProblem(const QByteArray& bytes);

// The bytes begin with PNG's signature.
bool isPng(const QByteArray& bytes);
