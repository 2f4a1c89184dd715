// Any bytes given as an image file: admission, the first load into the shared buffer and the
// delivery of a few areas must neither crash nor write outside their blocks.

#include "host/ImageHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// The host copies files by name, so each input goes through one file in a private folder.
const std::string& InputPath()
{
    static const std::string path = []
    {
        std::string folder = (std::filesystem::temp_directory_path() / "lumora-host-fuzz-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            std::abort();
        return folder + "/input.img";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    static const imaging::ImagingFactory factory;
    ImageHost host(&factory);
    if (host.AddImageFile(InputPath()) != ImageLoadOk || !host.AllocateImageBuffer())
        return 0;
    host.SelectImage(0);
    host.EnableImageLoading(true);
    FilterRecord* record = host.Record();
    for (const qorRect area : {qorRect{0, 0, 32767, 32767}, qorRect{3, 5, 7, 2}, qorRect{0, 0, 1, 1}})
    {
        SetRecordInRect(record, area);
        SetRecordMaskRect(record, {0, 0, 4, 4});
        SetRecordOutRect(record, {0, 0, 2, 3});
        host.CallAdvanceState();
        // Touch the last sample of the image's part of the area, so that the sanitizers see a block
        // too small for the image.
        const auto* in = static_cast<const volatile uint8_t*>(record->inData);
        const qorSize image = GetRecordImageSize(record);
        const int32_t right = std::min(area.x + area.width, image.width);
        const int32_t bottom = std::min(area.y + area.height, image.height);
        if (in != nullptr && host.WholeImageDecoded() && right > area.x && bottom > area.y)
            (void)in[int64_t(bottom - 1 - area.y) * record->inRowBytes +
                     int64_t(right - 1 - area.x) * record->inColumnBytes];
    }
    return 0;
}
