#include "sources/picture_list_source.h"

#include "core/exceptions.h"
#include "sources/frame_pattern.h"

Frame PictureListSource::frame(int32_t n, FrameNeeds /*needs*/)
{
    if (!problem_.empty()) throw EInvalidGraphic(problem_ + ".");
    if (n < 0 || size_t(n) >= list_.frames.size())
        throw EFOpenError("No frame " + std::to_string(n) + " in " + name() + ".");
    Frame f = reader_.read(list_.frames[size_t(n)]);
    if (size_t(n) + 1 < list_.frames.size()) reader_.readAhead(list_.frames[size_t(n) + 1]);
    return f;
}

std::string PictureListSource::describeFrame(int32_t n) const
{
    if (n < 0 || size_t(n) >= list_.frames.size()) return "frame " + std::to_string(n) + " of " + name();
    return describeBitmapFile(list_.frames[size_t(n)]);
}

TruthFiles PictureListSource::truthFiles(int32_t k) const
{
    return k >= 0 && size_t(k) < list_.truth.size() ? list_.truth[size_t(k)] : TruthFiles{};
}

PictureList numberedPictures(const std::string& folder, std::string& problem)
{
    const FramePattern pattern = folderFrames(folder, problem);
    PictureList list{folder, {}, {}};
    for (const std::string& file : pattern.files) {
        const std::string path = folder + "/" + file;
        list.frames.push_back(path);
        const std::string stem = path.substr(0, path.rfind('.'));
        list.truth.push_back({stem + ".flo", TruthFormat::flo, stem + ".occ.png", stem + ".invalid.png", {}});
    }
    return list;
}
