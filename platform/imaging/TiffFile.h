#pragma once

#include "platform/imaging/StopQuery.h"

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace imaging
{

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Hears each of libtiff's warnings: the module that raised it, and its words.
using TiffWarningListener = std::function<void(std::string_view module, std::string_view message)>;

// Opens a TIFF on a descriptor the handle then owns, with libtiff's messages kept off the
// terminal and no single allocation above `maxAllocation` bytes. Each warning goes to `warnings`
// where given, which must outlive the handle.
TiffFile OpenTiffDescriptor(int descriptor, const char* mode, uint64_t maxAllocation,
                            TiffWarningListener* warnings = nullptr);

// What libtiff reads of a file opened by OpenTiffReader. While the head is read (the directories,
// their tags and their strip and tile tables), each read asks the stop; once stopped, reads fail,
// and `stopped` says why. The head may hold tags of any size that memory holds: it is read off the
// window's thread, which reads a file's head through TiffHead alone. The strips and tiles that
// follow ask the stop themselves.
struct TiffReads
{
    const StopQuery* stop = nullptr;
    bool readingHead = true;
    bool stopped = false;
    // Where values lie that the head is not to read, [begin, end): a read of the head that starts
    // in one fails, and libtiff leaves that tag out.
    std::vector<std::pair<uint64_t, uint64_t>> unread;
};

// Opens a TIFF for reading on a descriptor the handle then owns, as OpenTiffDescriptor does, its
// reads watched by `reads`, which must outlive the handle. Strip and tile tables are read when
// first used, not with their directory: reading a directory costs its tags alone.
TiffFile OpenTiffReader(int descriptor, uint64_t maxAllocation, TiffReads& reads,
                        TiffWarningListener* warnings = nullptr);

} // namespace imaging
