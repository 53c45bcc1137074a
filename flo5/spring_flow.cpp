#include "flo5/spring_flow.h"

#include "core/exceptions.h"

#include <H5PLpublic.h>
#include <hdf5.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Debian's HDF5 (1.10) reads a damaged or hostile file past its buffers in
// places (a fuzzer finds such files within a minute), so the file is read
// in a child process: the values come back through shared memory, and a
// child that dies or hangs on the file is a message, not the program's end.

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw EInvalidGraphic("Flow file is not valid: \"" + path + "\" (" + why + ").");
}

// An HDF5 handle closed when it goes out of scope, by the close function of
// its kind.
class Handle {
public:
    Handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (id_ >= 0) close_(id_);
    }
    hid_t get() const { return id_; }
    bool ok() const { return id_ >= 0; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

// HDF5 prints its error stack to stderr on every failed call unless told
// not to (the setting is the calling thread's), and closes itself at exit,
// where a file that failed to open part way makes it report "infinite loop
// closing library": it is not closed at exit, which must be said before its
// first call. Plugins (filters from files on disk) are not loaded.
void quietHdf5()
{
    H5dont_atexit();
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    H5PLset_loading_state(0);
}

// The library's state is the process's: no thread is inside HDF5 while
// another writes or forks a reader (a child forked then would find its
// locks held).
std::mutex& hdf5Lock()
{
    static std::mutex lock;
    return lock;
}

// What the child hands back, in memory shared with the parent: this, then
// the values.
struct Handover {
    std::atomic<int> state; // 0: running or died, 1: read, 2: refused
    char why[256];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr size_t valuesAt = (sizeof(Handover) + alignof(float) - 1) / alignof(float) * alignof(float);

// In the child: the dataset "flow" of path, checked and read into values,
// or false and why. No exceptions (the child of a threaded parent).
bool readValues(const char* path, int width, int height, float* values, std::string& why)
{
    if (H5Fis_hdf5(path) <= 0) return why = "not an HDF5 file", false;
    const Handle file(H5Fopen(path, H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    if (!file.ok()) return why = "an HDF5 file cut short or damaged", false;
    if (H5Lexists(file.get(), "flow", H5P_DEFAULT) <= 0) return why = "no dataset \"flow\"", false;
    // Only what the file itself holds: no link into another file, no values
    // kept in other files (external storage, virtual datasets).
    H5L_info_t link;
    if (H5Lget_info(file.get(), "flow", &link, H5P_DEFAULT) < 0 || link.type != H5L_TYPE_HARD)
        return why = "\"flow\" is a link to elsewhere", false;
    const Handle data(H5Dopen2(file.get(), "flow", H5P_DEFAULT), H5Dclose);
    if (!data.ok()) return why = "\"flow\" is no dataset", false;
    const Handle create(H5Dget_create_plist(data.get()), H5Pclose);
    if (!create.ok() || H5Pget_external_count(create.get()) != 0 || H5Pget_layout(create.get()) == H5D_VIRTUAL)
        return why = "\"flow\" keeps its values in other files", false;
    const Handle space(H5Dget_space(data.get()), H5Sclose);
    const int rank = space.ok() ? H5Sget_simple_extent_ndims(space.get()) : -1;
    if (rank != 3) return why = "\"flow\" has " + std::to_string(rank) + " dimensions, not 3", false;
    hsize_t dims[3];
    if (H5Sget_simple_extent_dims(space.get(), dims, nullptr) != 3) return why = "\"flow\" has no size", false;
    const hsize_t wantH = 2 * hsize_t(height), wantW = 2 * hsize_t(width);
    if (dims[0] != wantH || dims[1] != wantW || dims[2] != 2)
        return why = "\"flow\" is " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) + " x " +
                     std::to_string(dims[2]) + ", twice the frames " + std::to_string(width) + " x " +
                     std::to_string(height) + " being " + std::to_string(wantH) + " x " + std::to_string(wantW) +
                     " x 2",
               false;
    const Handle type(H5Dget_type(data.get()), H5Tclose);
    if (!type.ok() || H5Tget_class(type.get()) != H5T_FLOAT)
        return why = "\"flow\" holds no floating-point numbers", false;
    // HDF5 converts any float it stores (16, 32 or 64 bits) to ours.
    if (H5Dread(data.get(), H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) < 0)
        return why = "\"flow\" cut short or damaged", false;
    return true;
}

[[noreturn]] void childReads(const std::string& path, int width, int height, Handover* h, float* values)
{
    // Nothing of the library's own complaints or a sanitizer's report on
    // the parent's terminal; a crash ends the child at once.
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, SIG_DFL);
    quietHdf5();
    std::string why;
    if (readValues(path.c_str(), width, height, values, why)) {
        h->state = 1;
    } else {
        std::snprintf(h->why, sizeof h->why, "%s", why.c_str());
        h->state = 2;
    }
    ::_exit(0);
}

// Waits for the child, a minute at most (a Spring frame's truth reads in
// well under a second): true when it ended by itself.
bool awaitChild(pid_t child)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    auto nap = std::chrono::microseconds(50);
    for (;;) {
        int status;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) return true;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::microseconds(20000));
    }
}

} // namespace

FlowTruth readSpringFlow(const std::string& path, int width, int height, FlowTruth spare)
{
    if (FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno) + ".");
    const size_t fineValues = 2 * size_t(2 * width) * size_t(2 * height);
    const size_t bytes = valuesAt + fineValues * sizeof(float);
    void* shared = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) refuse(path, std::string("no memory to read it into: ") + std::strerror(errno));
    struct Unmap {
        void* p;
        size_t n;
        ~Unmap() { ::munmap(p, n); }
    } unmap{shared, bytes};
    auto* h = new (shared) Handover;
    h->state = 0;
    auto* values = reinterpret_cast<float*>(static_cast<char*>(shared) + valuesAt);
    pid_t child;
    {
        const std::lock_guard<std::mutex> held(hdf5Lock());
        child = ::fork();
        if (child == 0) childReads(path, width, height, h, values);
    }
    if (child < 0) refuse(path, std::string("no process to read it in: ") + std::strerror(errno));
    if (!awaitChild(child)) refuse(path, "HDF5 still reading it after a minute");
    if (h->state == 2) refuse(path, h->why);
    if (h->state != 1) refuse(path, "damaged: HDF5 failed on it");
    FlowTruth t = std::move(spare);
    t.width = width;
    t.height = height;
    t.fine.assign(values, values + fineValues);
    t.uv.resize(2 * size_t(width) * size_t(height));
    const size_t fineRow = 4 * size_t(width); // floats in a row of the finer grid
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < size_t(width); ++x) {
            const float* from = &t.fine[2 * y * fineRow + 4 * x];
            float* to = &t.uv[2 * (y * size_t(width) + x)];
            to[0] = from[0];
            to[1] = from[1];
        }
    return t;
}

bool writeSpringFlow(const std::string& path, const FlowTruth& truth)
{
    const std::lock_guard<std::mutex> held(hdf5Lock());
    quietHdf5();
    const hsize_t dims[3] = {2 * hsize_t(truth.height), 2 * hsize_t(truth.width), 2};
    if (truth.fine.size() != dims[0] * dims[1] * 2) return false;
    const Handle file(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose);
    if (!file.ok()) return false;
    const Handle space(H5Screate_simple(3, dims, nullptr), H5Sclose);
    const Handle data(H5Dcreate2(file.get(), "flow", H5T_IEEE_F32LE, space.get(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                      H5Dclose);
    return data.ok() && H5Dwrite(data.get(), H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, truth.fine.data()) >= 0;
}
