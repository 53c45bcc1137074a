// Reading one bitmap file: the checks a frame file must pass, the reuse of a
// decode of the very same unchanged file, and the picture read ahead.
#pragma once

#include "core/frame.h"
#include "sources/decode_ahead.h"
#include "sources/file_identity.h"

#include <QImage>

#include <string>

// fileName as messages name it: its absolute path, in double quotes.
std::string describeBitmapFile(const std::string& fileName);

// Reads the bitmap files of one sequence: each reader keeps its own last
// decode, its spare memory and its reading ahead, so that sequences read on
// threads of their own share nothing.
class BitmapFileReader {
public:
    // The picture in the bitmap file fileName (a path: the program's own
    // sources give absolute ones), with its luma. Raises EFOpenError when the file cannot be
    // opened (missing, a folder, not a regular file) and EInvalidGraphic when
    // it holds no bitmap we can decode, each naming the file by its absolute
    // path. A file decoded last and unchanged since is not decoded again.
    Frame read(const std::string& fileName);

    // Starts reading and decoding fileName on a second thread: a read of it
    // soon after takes that picture if the file is unchanged.
    void readAhead(const std::string& fileName);

    // A picture the caller no longer shows, decoded into next when it fits.
    void recycle(QImage&& picture);

private:
    QImage spare_;
    // The file a picture was last decoded from: a pass reads frame k + 1
    // that the pass before has just decoded (frame k + 1 of pass k is frame
    // k of pass k + 1), and decoding costs more than all the rest of a pass.
    // Any change to the file makes it decode anew.
    FileIdentity lastFile_;
    Frame lastFrame_; // shared with the picture that shows it, not copied
    DecodeAhead ahead_;
};
