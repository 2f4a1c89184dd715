// Stands in for the remover of working copies: it writes what it was started with (its descriptors,
// the signals it blocks and ignores, its process id) beside the folder it was given, waits for the
// test's word, a file beside the folder, and then becomes the real remover.
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    std::ostringstream report;
    report << "pid " << ::getpid() << "\n";
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr)
        return 3;
    while (const dirent* entry = ::readdir(descriptors))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || std::stoi(name) == ::dirfd(descriptors))
            continue;
        char target[4096];
        const ssize_t length = ::readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        report << "fd " << name << " " << std::string_view(target, length > 0 ? size_t(length) : 0) << "\n";
    }
    ::closedir(descriptors);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:"))
            report << line << "\n";
    status.close();
    // Whole or not at all: the test reads it as soon as it is there.
    std::ofstream(folder + ".writing") << report.str();
    ::rename((folder + ".writing").c_str(), (folder + ".report").c_str());

    for (int look = 0; look < 60'000 && ::access((folder + ".go").c_str(), F_OK) != 0; ++look)
        ::usleep(1000);
    ::execv(LUMORA_REMOVER, argv);
    return 127;
}
