// A long run: 10,000 NTSS passes in the runner over a folder of links to a
// few generated frames, with the same peak memory as a run of 10 passes.
#include "demo/demo_sequence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

// POSIX leaves the declaration of environ to the program. run passes it on so that the child
// starts with the same environment as the test.
extern char** environ;

namespace {

struct Finished {
    int exitCode;
    long peakKilobytes;
};

// Waiting with wait4 gives the usage of this one child, so the short run's peak cannot leak into
// the long run's figure. A failed spawn or a death by signal comes back as exit code -1.
Finished run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawn does not search PATH, so args[0] must be a path to the binary.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {-1, 0};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(Soak, TenThousandPassesPeakAtTheMemoryOfTen)
{
#ifdef MECOMPARE_SANITIZED
    GTEST_SKIP() << "the sanitizers' quarantine grows with every allocation";
#endif
    QTemporaryDir frames, sequence;
    ASSERT_TRUE(writeDemoSequence(frames.path().toStdString(), 5));
    // A pass needs frames n and n + 1, so 10,000 passes need 10,001 links.
    for (int n = 0; n <= 10000; ++n) {
        // n = 3, 4, 5, 7, 8 give f = 3, 4, 3, 1, 0, so neighbours differ by one step even where
        // the cycle wraps.
        const int f = n % 8 <= 4 ? n % 8 : 8 - n % 8; // back and forth over 0..4
        ASSERT_TRUE(QFile::link(frames.filePath(QString("I (%1).bmp").arg(f)), sequence.filePath(QString("I (%1).bmp").arg(n))));
    }
    const std::string folder = sequence.path().toStdString();
    const Finished shortRun = run({MECOMPARE_RUN, "--quiet", "--method", "ntss", "--count", "10", folder});
    const Finished longRun = run({MECOMPARE_RUN, "--quiet", "--method", "ntss", "--count", "10000", folder});
    ASSERT_EQ(shortRun.exitCode, 0);
    ASSERT_EQ(longRun.exitCode, 0);
    RecordProperty("peak_kb_10", std::to_string(shortRun.peakKilobytes));
    RecordProperty("peak_kb_10000", std::to_string(longRun.peakKilobytes));
    // The margin is a twentieth: a short run of 100,000 KB allows less than 105,000 KB.
    EXPECT_LT(longRun.peakKilobytes, shortRun.peakKilobytes + shortRun.peakKilobytes / 20) << "10 passes: "
        << shortRun.peakKilobytes << " KB, 10,000 passes: " << longRun.peakKilobytes << " KB";
}

} // namespace
