/*
 * Identifies a file by the stat fields of whatever a path leads to, and judges whether a path
 * still names a recorded file. An exact match passes, and a missing file recorded as missing
 * matches too. A difference in change time alone passes only when a block-by-block comparison with
 * a reference file finds the same bytes.
 */
#include "host/FileIdentity.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace
{

bool SameBytes(const std::string& first, const std::string& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    std::array<char, 0x8000> blockA;
    std::array<char, 0x8000> blockB;
    while (a && b)
    {
        // Each read takes up to 32 KiB. At the end gcount falls short, so files of different
        // lengths show up as different counts.
        a.read(blockA.data(), blockA.size());
        b.read(blockB.data(), blockB.size());
        if (a.gcount() != b.gcount() ||
            !std::equal(blockA.begin(), blockA.begin() + a.gcount(), blockB.begin()))
            return false;
    }
    return a.eof() && b.eof();
}

} // namespace

FileIdentity FileIdentityOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {uint64_t(status.st_dev),        uint64_t(status.st_ino),         int64_t(status.st_size),
            int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec), int64_t(status.st_ctim.tv_sec),
            int64_t(status.st_ctim.tv_nsec)};
}

bool IsStillFile(const FileIdentity& recorded, const std::string& path, const std::string& sameBytesAs)
{
    const FileIdentity now = FileIdentityOf(path);
    if (now == recorded)
        return true;
    // This is the recorded identity with today's change time put in. It equals now only when every
    // other field, including size and modification time, is unchanged.
    FileIdentity changedOnly = recorded;
    changedOnly.changedSeconds = now.changedSeconds;
    changedOnly.changedNanoseconds = now.changedNanoseconds;
    return recorded.Exists() && now == changedOnly && !sameBytesAs.empty() && SameBytes(path, sameBytesAs);
}
