// The frames "I (0).bmp", "I (1).bmp", ... of the current folder, opened by
// their relative names, as the window has always read them; or of a folder
// given by its path (runs over several sequences at once, which cannot
// share the current folder).
#pragma once

#include "core/frame_source.h"
#include "sources/bitmap_file.h"

#include <QDir>

class BmpFolderSource : public FrameSource {
public:
    explicit BmpFolderSource(std::string folder = {}) : folder_(std::move(folder)) {}
    std::string name() const override;
    int32_t framesPresent() override;
    using FrameSource::frame;
    // Raises the errors of BitmapFileReader::read; frame n + 1 is then read ahead.
    // Always the picture too: the luma is made from it.
    Frame frame(int32_t n, FrameNeeds needs) override;
    std::string describeFrame(int32_t n) const override;
    void recycle(QImage&& picture) override;
    // "I (k).flo" beside the frames.
    std::string truthFileName(int32_t k) const override;

private:
    std::string fileName(const std::string& name) const { return folder_.empty() ? name : folder_ + "/" + name; }
    std::string folder_; // empty: the current folder
    BitmapFileReader reader_;
};

// "I (n).bmp", relative to the current folder.
std::string frameFileName(int32_t n);

// How many frames "I (0).bmp", "I (1).bmp", ... folder holds, up to the first missing.
int32_t bitmapFramesIn(const QDir& folder);
