#pragma once

// Opens an image file in a child process, whose peak memory is the open's alone.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ChildProcess.h"

#include <memory>
#include <string>

namespace imaging::testing
{

// The child exits with 0 where the open's status is `expected`.
inline ChildOutcome OpenInChild(const std::string& path, FrameCheck check, ImagingStatus expected)
{
    return RunInChild(
        [&]
        {
            std::unique_ptr<ImageDecoder> decoder;
            return ImagingFactory().CreateDecoderFromFilename(path, decoder, check) == expected ? 0 : 1;
        });
}

} // namespace imaging::testing
