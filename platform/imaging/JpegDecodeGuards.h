#pragma once

// What every libjpeg decompressor of ours is guarded by: an error, or a warning that tells of lost
// data, ends the decode by a jump to the caller's setjmp on `jump`, with its status; so does a stop
// asked for, or a stream of too many scans. Its sources feed it so that every warning is given.

#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StopQuery.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

namespace imaging
{

// Hands `source`'s codec the next bytes of the `held` that a source holds, from `handed` on, which
// it moves past them: fewer than 512 at a time. libjpeg-turbo decodes sequential Huffman data on a
// fast path wherever 512 bytes for each block of an MCU lie in its input, and that path takes a code
// no table holds for a zero, without the warning its other path gives; so every bad code is told.
void HandNextBytes(jpeg_source_mgr& source, const JOCTET* held, size_t heldBytes, size_t& handed);

// Skips `count` bytes of the input as libjpeg asks: of those handed first; returns how many lie
// beyond them, none handed.
size_t SkipHandedBytes(jpeg_source_mgr& source, long count);

struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    ImagingStatus status = ImagingStatus::Failed;
};

// The codec's progress monitor, called between rows and between the input passes of a scan.
struct ScanWatch
{
    jpeg_progress_mgr base{};
    const StopQuery* stop = nullptr;
};

// Creates `info` guarded by `errors` and `watch`, which must outlive it, its memory bounded by
// `maxMemory` bytes. Call it with a setjmp on errors.jump in force.
void CreateGuardedDecompressor(jpeg_decompress_struct& info, JpegErrorManager& errors, ScanWatch& watch,
                               const StopQuery& stop, uint64_t maxMemory);

// Ends the decode of `info`, guarded as above, with `status`.
[[noreturn]] void EndWith(j_decompress_ptr info, ImagingStatus status);

} // namespace imaging
