#pragma once

#include "host/LoadControl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Creates the file afresh with owner read and write only; fails when anything, a link included,
// is already there.
bool CreateEmptyFile(const std::string& path);

// The bytes an ordinary user may still write on the file system of the open file; empty when the
// file system cannot tell.
using FreeSpaceQuery = std::function<std::optional<uint64_t>(int fd)>;
std::optional<uint64_t> FreeSpaceOf(int fd);

enum class CopyResult
{
    Copied,
    Failed,  // errno says why; a stop request is ECANCELED
    WontFit, // the copy needs more than the destination's free space: nothing was written
};

// Copies source over destination in chunks of 32 KiB, setting progress (0..1) as it goes. The
// source's holes stay holes, so the copy takes no more of the disk than the source does; where the
// file system cannot tell its holes, every byte is copied. A copy that cannot fit in the free space
// is refused before anything is written, and a copy that fails or is stopped gives its bytes back:
// the destination is left empty. The destination is never reached through a symbolic link.
CopyResult CopyFileWithProgress(const std::string& source, const std::string& destination,
                                std::atomic<double>* progress, const LoadControl& control = {},
                                const FreeSpaceQuery& freeSpace = FreeSpaceOf);
