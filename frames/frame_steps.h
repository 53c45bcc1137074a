// The frame steps of the window: the sequence its runs read, showing a run's
// frames in the two image controls, and reading the pixels of a control back.
#pragma once

#include "core/frame_source.h"
#include "engine/run.h"
#include "platform/forms.h"
#include "video/video_options.h"

#include <memory>
#include <string>

// Packed colour of pixel (x, y) of the picture in image; -1 outside it.
inline TColor readPixel(TImage* image, int x, int y) { return image->Picture()->Bitmap()->Pixel(x, y); }

// The sequence the window's runs read: the bitmaps of the current folder
// (the one the program started in, then the one the open-file dialog made
// current) unless a video was chosen.
class FrameChoice {
public:
    FrameChoice();
    ~FrameChoice();
    const std::shared_ptr<FrameSource>& source() const { return source_; }
    void set(std::shared_ptr<FrameSource> source) { source_ = std::move(source); }
    // How video files are opened (raw size and layout, fitting to 352 x 288).
    VideoOptions& videoOptions() { return options_; }
    // The sequence of the path confirmed in the open-file dialog: the video
    // when it names one, else the bitmaps of the current folder, which the
    // dialog made the confirmed file's. Raises the video's error, naming the
    // file, when it cannot be opened.
    void choose(const std::string& confirmedPath);

private:
    std::shared_ptr<FrameSource> source_;
    VideoOptions options_;
    VideoOptions openedWith_;
};

// Which loads of a run's two frame slots the controls show; all zero for a
// new run, of which they show nothing yet.
struct ShownFrames {
    int loads[2] = {0, 0};
};

// Shows in image1 and image2 the frames of slots 0 and 1 of run that were
// loaded since they last showed them: a slot that loaded, whatever the pass
// did after, is on screen, as a control that loaded its picture is.
void showFrameSlots(const Run& run, ShownFrames& shown, TImage* image1, TImage* image2);
