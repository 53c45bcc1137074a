#include "frames/frame_steps.h"

#include "sources/bmp_folder_source.h"
#include "video/video_loader.h"
#include "video/video_options.h"

FrameChoice::FrameChoice() : source_(std::make_shared<BmpFolderSource>()) {}
FrameChoice::~FrameChoice() = default;

void FrameChoice::choose(const std::string& confirmedPath)
{
    if (!looksLikeVideo(confirmedPath)) {
        if (!dynamic_cast<BmpFolderSource*>(source_.get())) source_ = std::make_shared<BmpFolderSource>();
        return;
    }
    const VideoOptions& o = options_;
    const bool same = source_->name() == confirmedPath && openedWith_.size == o.size && openedWith_.pixFmt == o.pixFmt &&
                      openedWith_.scale == o.scale;
    if (same) return;
    source_ = openVideoFile(confirmedPath, o);
    openedWith_ = o;
}

void showFrameSlots(const Run& run, ShownFrames& shown, TImage* image1, TImage* image2)
{
    TImage* images[2] = {image1, image2};
    for (int slot = 0; slot < 2; ++slot) {
        const Run::FrameSlot& s = run.frameSlot(slot);
        if (s.loads == shown.loads[slot]) continue;
        images[slot]->Show(s.frame.picture);
        shown.loads[slot] = s.loads;
    }
}
