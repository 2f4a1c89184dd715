// Any bytes given as an image file, opened for its header alone as the window's thread opens it:
// the open, the probe's questions and the page count must neither crash nor hang, and read no more
// than a head's budget, whatever the directories claim.

#include "fuzz/ScratchFolder.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/fuzz/FuzzLimits.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoder opens files by name, so each input goes through one file in a private folder.
    static const ScratchFolder folder("lumora-tiff-head-fuzz");
    std::unique_ptr<imaging::ImageDecoder> decoder;
    if (imaging::ImageDecoder::Open(folder.Write("input", data, size), imaging::fuzzing::FastLimits(),
                                    decoder, imaging::FrameCheck::HeaderOnly) != imaging::ImagingStatus::Ok)
        return 0;
    for (const char* query : {"/ifd/exif/{ushort=34855}", "/ifd/{ushort=272}", "/ifd/xmp/tiff:Compression",
                              "/ifd/{ushort=259}", "/ifd/{ushort=258}", "/ifd/{ushort=282}",
                              "/ifd/gps/{ushort=2}", "/ifd/{ushort=700}", "/ifd/exif/{ushort=33434}"})
        decoder->QueryMetadata(query);
    decoder->GetOrientation();
    decoder->GetResolution();
    return 0;
}
