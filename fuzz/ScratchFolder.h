#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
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

    // The file of that name holding exactly these bytes; its path.
    std::string Write(const char* name, const uint8_t* data, size_t size) const
    {
        std::string path = File(name);
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0 || (size > 0 && write(descriptor, data, size) != static_cast<ssize_t>(size)))
            std::abort();
        close(descriptor);
        return path;
    }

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
