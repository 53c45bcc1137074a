// What the video tests share: a scratch folder and frame comparisons.
#pragma once

#include "core/frame.h"
#include "video/tests/video_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class VideoTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string p = path(name);
        writeFile(p, bytes);
        return p;
    }

private:
    QTemporaryDir dir_;
};

// A frame's luma bytes, to compare with a picture's Y plane.
inline std::vector<uint8_t> lumaBytes(const Frame& f) { return {f.luma->pixels.begin(), f.luma->pixels.end()}; }

inline bool sameLuma(const Frame& a, const Frame& b)
{
    if (!a.luma || !b.luma) return !a.luma && !b.luma;
    return a.luma->width == b.luma->width && a.luma->height == b.luma->height && a.luma->pixels == b.luma->pixels;
}

inline bool sameFrame(const Frame& a, const Frame& b) { return a.picture == b.picture && sameLuma(a, b); }
