// Reading ahead: frames are read in order, and decoding one costs more than
// the rest of a pass, so while a pass works on the frames it has, the next
// file is read and decoded on a second thread. A load asks for it by path and
// gets the picture only if the decode succeeded and the file is still the one
// that was read (same identity); anything else is decoded in the load itself,
// which also raises any error, so what a load shows or raises never depends
// on the reading ahead.
#pragma once

#include "core/frame.h"
#include "sources/file_identity.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// The reading ahead of one sequence: one thread, made on the first request
// and stopped with its owner (after the file in hand).
class DecodeAhead {
public:
    DecodeAhead();
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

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
    class Reader;
    std::unique_ptr<Reader> reader_;
};
