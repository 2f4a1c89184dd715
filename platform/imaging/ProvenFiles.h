#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace imaging
{

// What tells a file apart from another put in its place or from itself rewritten: its device and
// inode, its size, and its modification and change times, the last of which no program can set back.
struct FileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& status);

// The files, for the whole process, that an open has proven can fill their frames (see
// ImagingLimits): a later open of one still as it was need not read it again to prove it. Any
// thread may ask and add; the oldest are forgotten past a few hundred, to be proven again.
bool IsProvenFile(const FileStamp& file);
void RememberProvenFile(const FileStamp& file);

// The JPEG files, kept as the proven ones are, whose every code a decode read with each bad code
// heard, and found none: a later decode of one still as it was may take libjpeg-turbo's fast path,
// which would pass over a bad code unheard, for it gives the same pixels (see HandNextBytes).
bool IsHeardCleanFile(const FileStamp& file);
void RememberHeardCleanFile(const FileStamp& file);

} // namespace imaging
