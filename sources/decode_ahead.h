// The reading ahead of a folder of bitmaps (core/read_ahead.h): the next
// file is read and decoded, with its luma, on a second thread. A load asks
// for it by path and gets the picture only if the decode succeeded and the
// file is still the one that was read (same identity); anything else is
// decoded in the load itself, which also raises any error.
#pragma once

#include "core/frame.h"
#include "core/read_ahead.h"
#include "sources/file_identity.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class DecodeAhead {
public:
    // Starts reading and decoding the file at absolutePath unless it is
    // already the file being read ahead; a file not yet started is replaced.
    void request(const QString& absolutePath);

    // The picture read ahead from absolutePath, with its luma, if it decoded
    // cleanly from the file with this identity; waits for a decode of that
    // path under way. Each picture is handed out once. When one is handed
    // out, spare (a picture its caller no longer needs) is kept to decode the
    // next file into, so that frame after frame the same memory is used.
    std::optional<Frame> take(const QString& absolutePath, const FileIdentity& identity, QImage& spare);

private:
    struct Decoded {
        Frame frame;
        FileIdentity identity; // of the file as it was read
    };
    QImage recycled_;  // given back by take, decoded into next
    QByteArray bytes_; // the file's bytes; only the jobs touch it
    ReadAhead<QString, Decoded> ahead_; // last: stopped before what its jobs use
};
