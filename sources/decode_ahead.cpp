#include "sources/decode_ahead.h"

#include "core/picture_luma.h"
#include "sources/bitmap_decode.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a regular file into bytes; its identity, or nothing. Opened without
// blocking, and looked at before reading: a pipe or device named like a
// frame must not stall the thread.
std::optional<FileIdentity> readRegularFile(const QString& path, QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<FileIdentity> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBitmapFileBytes) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n <= 0) break;
            got += n;
        }
        // A file that changed while it was read has another identity by
        // now, and its picture will not be taken.
        if (got == bytes.size()) result = FileIdentity::of(st);
    }
    ::close(fd);
    return result;
}

} // namespace

void DecodeAhead::request(const QString& absolutePath)
{
    if (ahead_.asked(absolutePath)) return;
    // The memory to decode into goes with the job; only the job touches bytes_.
    ahead_.request(absolutePath, [this, path = absolutePath, into = std::move(recycled_)]() mutable -> std::optional<Decoded> {
        const std::optional<FileIdentity> identity = readRegularFile(path, bytes_);
        if (!identity || decodeFrameFile(path, bytes_, into)) return std::nullopt;
        // The luma too, while the pass works on the other core.
        auto luma = std::make_shared<LumaPlane>();
        fillPictureLuma(into, *luma);
        return Decoded{Frame{std::move(into), std::move(luma), nullptr}, *identity};
    });
    recycled_ = QImage();
}

std::optional<Frame> DecodeAhead::take(const QString& absolutePath, const FileIdentity& identity, QImage& spare)
{
    std::optional<Decoded> decoded = ahead_.take(absolutePath);
    if (!decoded || !(decoded->identity == identity)) return std::nullopt;
    // Only memory nobody else holds: decoding into a shared picture would
    // copy it first.
    if (spare.isDetached()) recycled_ = std::move(spare);
    return std::move(decoded->frame);
}
