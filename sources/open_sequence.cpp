#include "sources/open_sequence.h"

#include "core/exceptions.h"
#include "sources/bmp_folder_source.h"
#include "sources/frame_pattern.h"
#include "sources/picture_list_source.h"
#include "video/video_loader.h"
#include "video/video_options.h"

#include <QFileInfo>

std::shared_ptr<FrameSource> openSequence(const std::string& path, const VideoOptions& options)
{
    const QString name = QString::fromStdString(path);
    if (QFileInfo(name).isDir()) {
        // A folder of "I (n).bmp" (whatever it holds besides), or one without
        // any numbered picture: as it always was.
        if (!holdsPictures(path, /*besidesOwnFrames=*/true))
            return std::make_shared<BmpFolderSource>(path);
        std::string problem;
        PictureList pictures = numberedPictures(path, problem);
        if (!problem.empty()) return std::make_shared<PictureListSource>(path, problem);
        return std::make_shared<PictureListSource>(std::move(pictures));
    }
    if (isPictureName(name) && !looksLikeVideo(path))
        throw EFOpenError("\"" + path + "\" is one picture, not a sequence: give the folder of its numbered frames.");
    return openVideoFile(path, options);
}
