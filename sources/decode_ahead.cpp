#include "sources/decode_ahead.h"

#include "core/picture_luma.h"
#include "sources/bitmap_decode.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace decode_ahead {
namespace {

// Two files are read ahead at once, each on its own thread: on two cores a
// pass then waits for neither while the pass's own work fills the gaps.
constexpr size_t readers = 2;

struct Job {
    QString path;
    uint64_t id = 0;      // tells a job from a later one for the same path
    bool started = false;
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

// The reading threads, made on the first request and stopped as the
// program ends (after the files in hand: the reader lives from the first
// request on, so it goes before anything the decoder set up while frame 0
// was loaded).
class Reader {
public:
    ~Reader()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

    void request(const QString& path)
    {
        std::lock_guard lock(mutex_);
        if (find(path) != jobs_.end()) return;
        // The oldest file asked for makes way; a result still being made
        // for it is dropped when it comes.
        if (jobs_.size() == readers) jobs_.pop_front();
        Job job;
        job.path = path;
        job.id = ++lastId_;
        jobs_.push_back(std::move(job));
        if (threads_.empty())
            for (size_t i = 0; i < readers; ++i) threads_.emplace_back([this] { run(); });
        wake_.notify_one();
    }

    std::optional<Frame> take(const QString& path, const FileIdentity& identity, QImage& spare)
    {
        std::unique_lock lock(mutex_);
        auto job = find(path);
        if (job == jobs_.end()) return std::nullopt; // (a path asked for means the threads run)
        const uint64_t id = job->id;
        done_.wait(lock, [&] {
            job = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& j) { return j.id == id; });
            return job == jobs_.end() || job->done;
        });
        if (job == jobs_.end()) return std::nullopt; // made way for later files meanwhile
        std::optional<Frame> frame;
        if (job->frame && job->identity == identity) {
            frame = std::move(job->frame);
            // Only memory nobody else holds: decoding into a shared picture
            // would copy it first.
            if (spare.isDetached() && recycled_.size() < readers) recycled_.push_back(std::move(spare));
        }
        jobs_.erase(job);
        return frame;
    }

private:
    std::deque<Job>::iterator find(const QString& path)
    {
        return std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
    }

    void run()
    {
        QByteArray bytes; // the file's bytes; only this thread touches them
        std::unique_lock lock(mutex_);
        for (;;) {
            std::deque<Job>::iterator job;
            wake_.wait(lock, [&] {
                job = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.started; });
                return stopping_ || job != jobs_.end();
            });
            if (stopping_) return;
            job->started = true;
            const QString path = job->path;
            const uint64_t id = job->id;
            QImage decoded;
            if (!recycled_.empty()) {
                decoded = std::move(recycled_.back());
                recycled_.pop_back();
            }
            lock.unlock();

            std::optional<Frame> frame;
            FileIdentity identity;
            try {
                if (auto read = readRegularFile(path, bytes)) {
                    identity = *read;
                    if (!decodeBitmap(bytes, decoded)) {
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
            job = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& j) { return j.id == id; });
            if (job != jobs_.end()) {
                job->done = true;
                job->frame = std::move(frame);
                job->identity = identity;
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_; // the files asked for, oldest first, at most one per reader
    uint64_t lastId_ = 0;
    std::vector<QImage> recycled_; // given back by take, decoded into next
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Reader& reader()
{
    static Reader instance;
    return instance;
}

} // namespace

void request(const QString& absolutePath) { reader().request(absolutePath); }

std::optional<Frame> take(const QString& absolutePath, const FileIdentity& identity, QImage& spare)
{
    return reader().take(absolutePath, identity, spare);
}

} // namespace decode_ahead
