#include "platform/imaging/TiffFile.h"

#include <unistd.h>

namespace imaging
{

namespace
{
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

int CountWarning(TIFF*, void* warnings, const char*, const char*, va_list)
{
    if (warnings != nullptr)
        ++*static_cast<uint32_t*>(warnings);
    return 1;
}

struct OpenOptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
} // namespace

TiffFile OpenTiffDescriptor(int descriptor, const char* mode, uint64_t maxAllocation, uint32_t* warnings)
{
    std::unique_ptr<TIFFOpenOptions, OpenOptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (options == nullptr)
    {
        close(descriptor);
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(maxAllocation));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), CountWarning, warnings);
    TIFF* tiff = TIFFFdOpenExt(descriptor, "image", mode, options.get());
    if (tiff == nullptr)
        close(descriptor);
    return TiffFile(tiff);
}

} // namespace imaging
