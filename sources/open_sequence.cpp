#include "sources/open_sequence.h"

#include "sources/bmp_folder_source.h"
#include "video/video_loader.h"

#include <QFileInfo>

std::shared_ptr<FrameSource> openSequence(const std::string& path, const VideoOptions& options)
{
    if (QFileInfo(QString::fromStdString(path)).isDir()) return std::make_shared<BmpFolderSource>(path);
    return openVideoFile(path, options);
}
