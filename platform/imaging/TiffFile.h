#pragma once

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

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

} // namespace imaging
