// Any bytes given as an image file: admission, the first load into the shared buffer and the
// delivery of a few areas must neither crash nor write outside their blocks.

#include "fuzz/ScratchFolder.h"
#include "fuzz/ToolkitAssertions.h"
#include "host/ImageHost.h"
#include "platform/imaging/fuzz/FuzzLimits.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <stdlib.h>

namespace
{

// What the host is asked for: a writer's tile with its filter margin, a preview block away from
// the corner, a corner pixel and a sliver.
constexpr qorRect kAreas[] = {{0, 0, 1040, 1032}, {128, 128, 128, 128}, {0, 0, 1, 1}, {3, 5, 7, 2}};

// The shared buffer's size when the admission reserved none.
constexpr uint64_t kUnreservedBufferBytes = uint64_t{64} << 10;

// The input's folder. The host makes its working copies under the temporary directory, so that
// is pointed here too: they are made, copied into and removed for every input.
const ScratchFolder& Scratch()
{
    static const ScratchFolder scratch("lumora-host-fuzz");
    static const bool pointed = setenv("TMPDIR", scratch.Path().c_str(), 1) == 0;
    (void)pointed;
    return scratch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AbortOnToolkitAssertions();
    // The host copies files by name, so each input goes through one file in a private folder.
    const std::string input = Scratch().Write("input.img", data, size);
    static const imaging::ImagingFactory factory(imaging::fuzzing::FastLimits());
    ImageHost host(&factory);
    if (host.AddImageFile(input) != ImageLoadOk)
        return 0;
    // An image whose file must prove its size first reserves nothing, which leaves the buffer its
    // default size: allocating and freeing that under the sanitizers cost more than all else an
    // input does. The image loads into a block of its own either way, so a small buffer serves.
    if (host.Buffer().Capacity() == 0)
        host.Buffer().Reserve(kUnreservedBufferBytes);
    if (!host.Buffer().Allocate())
        return 0;
    host.SelectImage(0);
    host.EnableImageLoading(true);
    FilterRecord* record = host.Record();
    for (const qorRect area : kAreas)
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
