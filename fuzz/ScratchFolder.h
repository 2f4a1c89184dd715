#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

// A private folder for a fuzz target's files, removed with everything in it when the run ends. It
// lies on the memory file system where there is one: on a disk, each input's rewritten, copied and
// removed files waited for the disk, which held a target to under a hundred inputs a second.
class ScratchFolder
{
public:
    explicit ScratchFolder(const char* prefix)
    {
        std::string pattern = (Base() / prefix).string() + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }

    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    static std::filesystem::path Base()
    {
        const std::filesystem::path memory("/dev/shm");
        std::error_code error;
        if (std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK | X_OK) == 0)
            return memory;
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};
