#include "sources/open_sequence.h"

#include "sources/bmp_folder_source.h"
#include "sources/frame_pattern.h"
#include "sources/picture_list_source.h"
#include "video/video_loader.h"

#include <QFileInfo>

std::shared_ptr<FrameSource> openSequence(const std::string& path, const VideoOptions& options)
{
    const QString name = QString::fromStdString(path);
    if (QFileInfo(name).isDir()) {
        // A folder of "I (n).bmp" (whatever it holds besides), or one without
        // any numbered picture: as it always was.
        if (!holdsPictures(path, /*besidesOwnFrames=*/true))
            return std::make_shared<BmpFolderSource>(path);
        return std::make_shared<PictureListSource>(numberedPictures(path));
    }
    return openVideoFile(path, options);
}
