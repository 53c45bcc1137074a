#include "frames/frame_steps.h"

#include "sources/bmp_folder_source.h"
#include "sources/open_sequence.h"
#include "video/video_options.h"

#include <QDir>

FrameChoice::FrameChoice() : source_(openSequence(QDir::currentPath().toStdString()))
{
    // The window's videos come with their codec vectors, for its codec item
    // (the pictures are the same; the export costs little, docs/performance.md).
    options_.codecVectors = true;
}
FrameChoice::~FrameChoice() = default;

void FrameChoice::choose(const std::string& confirmedPath)
{
    // The dialog has made the confirmed file's folder current: its path as
    // the system gives it names the frames.
    const std::string path = looksLikeVideo(confirmedPath) ? confirmedPath : QDir::currentPath().toStdString();
    const VideoOptions& o = options_;
    const auto* folder = dynamic_cast<const BmpFolderSource*>(source_.get());
    const bool same = folder ? folder->folder() == path
                             : source_->name() == path && openedWith_.size == o.size && openedWith_.pixFmt == o.pixFmt &&
                                   openedWith_.scale == o.scale;
    if (same) return;
    source_ = openSequence(path, o);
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
