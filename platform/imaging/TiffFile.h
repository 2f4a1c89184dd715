#pragma once

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace imaging
{

struct TiffCloser
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Hears each of libtiff's warnings by the module that raised it.
using TiffWarningListener = std::function<void(const char* module)>;

// Opens a TIFF on a descriptor the handle then owns, with libtiff's messages kept off the
// terminal and no single allocation above `maxAllocation` bytes. Each warning goes to `warnings`
// where given, which must outlive the handle.
TiffFile OpenTiffDescriptor(int descriptor, const char* mode, uint64_t maxAllocation,
                            TiffWarningListener* warnings = nullptr);

} // namespace imaging
