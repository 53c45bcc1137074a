// A fuzz target's scratch folder for the files its readers open by name: in
// memory (/dev/shm) where it can be, else /tmp, made once and removed with
// everything in it when libFuzzer exits (it calls exit()).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Made once per target, in its LLVMFuzzerInitialize.
inline std::string makeScratchFolder(const std::string& target)
{
    std::string pattern = "/dev/shm/mecompare-fuzz-" + target + "-XXXXXX";
    std::string fallback = "/tmp/mecompare-fuzz-" + target + "-XXXXXX";
    const char* made = ::access("/dev/shm", W_OK) == 0 ? ::mkdtemp(pattern.data()) : nullptr;
    if (!made) made = ::mkdtemp(fallback.data());
    if (!made) std::abort();
    static std::string folder;
    folder = made;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}
