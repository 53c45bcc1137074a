#include "sources/bmp_folder_source.h"

#include "sources/bitmap_file.h"

#include <QFileInfo>

std::string frameFileName(int32_t n) { return "I (" + std::to_string(n) + ").bmp"; }

std::string BmpFolderSource::name() const { return "\"" + folder_ + "\""; }

int32_t bitmapFramesIn(const QDir& folder)
{
    int32_t n = 0;
    while (n < INT32_MAX && QFileInfo(folder.filePath(QString::fromStdString(frameFileName(n)))).isFile()) ++n;
    return n;
}

int32_t BmpFolderSource::framesPresent() { return bitmapFramesIn(QDir(QString::fromStdString(folder_))); }

Frame BmpFolderSource::frame(int32_t n, FrameNeeds /*needs*/)
{
    Frame f = reader_.read(path(frameFileName(n)));
    // Passes read the frames in order: frame n + 1 is the next one asked for.
    if (n < INT32_MAX) reader_.readAhead(path(frameFileName(n + 1)));
    return f;
}

std::string BmpFolderSource::describeFrame(int32_t n) const { return describeBitmapFile(path(frameFileName(n))); }

void BmpFolderSource::recycle(QImage&& picture) { reader_.recycle(std::move(picture)); }

std::string BmpFolderSource::truthFileName(int32_t k) const { return path("I (" + std::to_string(k) + ").flo"); }
