// A sequence given as its frame files in order (a folder of numbered
// pictures, a benchmark's scene or pair) with the known motion of each pair.
#pragma once

#include "core/frame_source.h"
#include "sources/bitmap_file.h"

#include <string>
#include <vector>

struct PictureList {
    std::string name;                // how messages name the sequence
    std::vector<std::string> frames; // paths, frame 0 first
    std::vector<TruthFiles> truth;   // by pair k; missing or empty: none
};

class PictureListSource : public FrameSource {
public:
    explicit PictureListSource(PictureList list) : list_(std::move(list)) {}
    // A folder whose pictures make no sequence: no frames, and why.
    PictureListSource(std::string folder, std::string problem) : list_{std::move(folder), {}, {}}, problem_(std::move(problem)) {}
    std::string whyNoFrames() const override { return problem_; }
    std::string name() const override { return "\"" + list_.name + "\""; }
    int32_t framesPresent() override { return int32_t(list_.frames.size()); }
    using FrameSource::frame;
    Frame frame(int32_t n, FrameNeeds needs) override;
    std::string describeFrame(int32_t n) const override;
    void recycle(QImage&& picture) override { reader_.recycle(std::move(picture)); }
    TruthFiles truthFiles(int32_t k) const override;

private:
    PictureList list_;
    std::string problem_;
    BitmapFileReader reader_;
};

// The numbered pictures of folder (sources/frame_pattern.h) with a .flo
// beside each frame of the same name ("frame_0001.flo"); no frames, with
// problem set naming the folder, when its pictures make no sequence.
PictureList numberedPictures(const std::string& folder, std::string& problem);
