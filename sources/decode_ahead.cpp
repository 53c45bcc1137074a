#include "sources/decode_ahead.h"

#include "core/picture_luma.h"
#include "sources/bitmap_decode.h"

#include <QFile>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

struct Job {
    QString path;             // empty: nothing asked
    uint64_t generation = 0;  // which request the result belongs to
    bool done = false;
    std::optional<Frame> frame; // set when decoded cleanly
    FileIdentity identity;    // of the file as it was read
};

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

class DecodeAhead::Reader {
public:
    ~Reader()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

    void request(const QString& path)
    {
        std::lock_guard lock(mutex_);
        if (job_.path == path) return;
        renew(path);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    std::optional<Frame> take(const QString& path, const FileIdentity& identity, QImage& spare)
    {
        std::unique_lock lock(mutex_);
        if (job_.path != path) return std::nullopt; // (a path asked for means the thread runs)
        done_.wait(lock, [&] { return job_.done; });
        std::optional<Frame> frame;
        if (job_.frame && job_.identity == identity) {
            frame = std::move(job_.frame);
            // Only memory nobody else holds: decoding into a shared picture
            // would copy it first.
            if (spare.isDetached()) recycled_ = std::move(spare);
        }
        renew(QString());
        return frame;
    }

private:
    // A new job (or none, for an empty path); a result still being made
    // for the old one is dropped when it comes.
    void renew(const QString& path)
    {
        Job fresh;
        fresh.path = path;
        fresh.generation = job_.generation + 1;
        job_ = std::move(fresh);
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (!job_.path.isEmpty() && !job_.done); });
            if (stopping_) return;
            const QString path = job_.path;
            const uint64_t generation = job_.generation;

            QImage decoded = std::move(recycled_);
            recycled_ = QImage();
            lock.unlock();

            std::optional<Frame> frame;
            FileIdentity identity;
            try {
                if (auto read = readRegularFile(path, bytes_)) {
                    identity = *read;
                    if (!decodeBitmap(bytes_, decoded)) {
                        // The luma too, while the pass works on the other core.
                        auto luma = std::make_shared<LumaPlane>();
                        fillPictureLuma(decoded, *luma);
                        frame = Frame{std::move(decoded), std::move(luma)};
                    }
                }
            } catch (...) {
                // Out of memory, say: the load decodes the file itself and
                // reports what goes wrong there.
                frame.reset();
            }

            lock.lock();
            if (job_.generation == generation) {
                job_.done = true;
                job_.frame = std::move(frame);
                job_.identity = identity;
                done_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_;
    QImage recycled_;  // given back by take, decoded into next
    QByteArray bytes_; // the file's bytes; only the thread touches it
    bool stopping_ = false;
    std::thread thread_;
};

DecodeAhead::DecodeAhead() : reader_(std::make_unique<Reader>()) {}
DecodeAhead::~DecodeAhead() = default;

void DecodeAhead::request(const QString& absolutePath) { reader_->request(absolutePath); }

std::optional<Frame> DecodeAhead::take(const QString& absolutePath, const FileIdentity& identity, QImage& spare)
{
    return reader_->take(absolutePath, identity, spare);
}
