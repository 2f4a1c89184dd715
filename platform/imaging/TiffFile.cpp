#include "platform/imaging/TiffFile.h"

#include <unistd.h>

#include <array>
#include <cstdio>

namespace imaging
{

namespace
{
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

int PassWarningOn(TIFF*, void* listener, const char* module, const char* format, va_list arguments)
{
    if (listener == nullptr)
        return 1;
    // Longer than any of libjpeg's messages, which its JPEG codec passes on.
    std::array<char, 512> message{};
    std::vsnprintf(message.data(), message.size(), format, arguments);
    (*static_cast<TiffWarningListener*>(listener))(module != nullptr ? module : "", message.data());
    return 1;
}

struct OpenOptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
} // namespace

TiffFile OpenTiffDescriptor(int descriptor, const char* mode, uint64_t maxAllocation,
                            TiffWarningListener* warnings)
{
    std::unique_ptr<TIFFOpenOptions, OpenOptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (options == nullptr)
    {
        close(descriptor);
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(maxAllocation));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), PassWarningOn, warnings);
    TIFF* tiff = TIFFFdOpenExt(descriptor, "image", mode, options.get());
    if (tiff == nullptr)
        close(descriptor);
    return TiffFile(tiff);
}

} // namespace imaging
