// "Frame n of this sequence": a folder of numbered bitmaps or a video file.
#pragma once

#include "core/frame.h"
#include "core/pair_truth.h"
#include "core/truth_files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a caller needs of a frame: the picture with its luma, or the luma
// alone (a block search), which spares a video its RGB conversion.
enum class FrameNeeds { picture, lumaOnly };

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // How messages name the sequence (the folder or the file).
    virtual std::string name() const = 0;

    // How many frames are present from frame 0 on (frames 0 .. count - 1).
    virtual int32_t framesPresent() = 0;

    // Frame n. Raises EFOpenError or EInvalidGraphic (core/exceptions.h) with
    // a message that names the file when the frame is missing, cannot be read
    // or is not valid. A source may decode the next frame ahead.
    Frame frame(int32_t n) { return frame(n, FrameNeeds::picture); }

    // With lumaOnly the picture may be null where the source has the luma
    // without it (a YUV video: no RGB conversion). A source may return the
    // picture anyway (the bitmap folder), and one with no luma of its own (an
    // RGB or 10-bit video) must. The luma is the same either way.
    virtual Frame frame(int32_t n, FrameNeeds needs) = 0;

    // What a message names for frame n (the frame's file, or the video).
    virtual std::string describeFrame(int32_t n) const = 0;

    // A picture the caller no longer shows, to decode a later frame into
    // (saves allocating and touching a frame's memory every time).
    virtual void recycle(QImage&& /*picture*/) {}

    // The file that may hold the known motion of the pair (k, k + 1), in the
    // Middlebury .flo format; empty when the source has no such place.
    virtual std::string truthFileName(int32_t /*k*/) const { return {}; }

    // Every file of the known motion of the pair (k, k + 1): by default the
    // .flo above with "NAME.occ.png" and "NAME.invalid.png" beside it.
    virtual TruthFiles truthFiles(int32_t k) const
    {
        std::string flo = truthFileName(k);
        if (flo.empty()) return {};
        const std::string stem = flo.substr(0, flo.size() - 4); // without ".flo"
        return {flo, TruthFormat::flo, stem + ".occ.png", stem + ".invalid.png", {}};
    }

    // The truth of the pair (k, k + 1) as read (its files, truthFiles(k)).
    // Runs that read one sequence side by side share each read
    // (core/truth_share.h); alone, a run reads its own.
    virtual std::shared_ptr<PairTruth> truth(int32_t /*k*/, const std::function<PairTruth()>& read)
    {
        return std::make_shared<PairTruth>(read());
    }

    // Why the sequence has no frames when it has none and can say more than
    // "no frame": a folder whose pictures make no sequence (two patterns, a
    // gap). Empty otherwise.
    virtual std::string whyNoFrames() const { return {}; }

    // What a user should hear once about the sequence (say, a cut-short
    // last frame that is left out).
    virtual std::vector<std::string> warnings() const { return {}; }

    // How long frame() has waited, in all, for other runs reading the same
    // frames (sources/frame_store.h): not part of a pass's own time.
    virtual double heldUpMilliseconds() const { return 0; }
};
