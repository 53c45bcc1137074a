// The frames "I (0).bmp", "I (1).bmp", ... of a folder given by its path.
// Messages name each file by the folder's path as given, so a front end
// that wants the names the system gives (the window's current folder) passes
// that path.
#pragma once

#include "core/frame_source.h"
#include "sources/bitmap_file.h"

#include <QDir>

class BmpFolderSource : public FrameSource {
public:
    explicit BmpFolderSource(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }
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
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    std::string folder_;
    BitmapFileReader reader_;
};

// "I (n).bmp", the name of frame n in its folder.
std::string frameFileName(int32_t n);

// How many frames "I (0).bmp", "I (1).bmp", ... folder holds, up to the first missing.
int32_t bitmapFramesIn(const QDir& folder);
