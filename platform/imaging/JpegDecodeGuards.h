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
// it moves past them: at most `most` at a time. libjpeg-turbo decodes sequential Huffman data on a
// fast path wherever 512 bytes for each block of an MCU lie in its input, and that path takes a code
// no table holds for a zero, without the warning its other path gives; so fewer than 512, the
// default, keep every bad code told. Each feed leaves fewer than 512 at the next MCU, as the codec
// asks for more only when it must read a byte.
inline constexpr size_t kEveryCodeHeardBytes = 511;
void HandNextBytes(jpeg_source_mgr& source, const JOCTET* held, size_t heldBytes, size_t& handed,
                   size_t most = kEveryCodeHeardBytes);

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
    uint32_t dcStarted = 0; // a bit for each component whose DC coefficients a scan began to send
};

// Creates `info` guarded by `errors` and `watch`, which must outlive it, its memory bounded by
// `maxMemory` bytes. Call it with a setjmp on errors.jump in force.
void CreateGuardedDecompressor(jpeg_decompress_struct& info, JpegErrorManager& errors, ScanWatch& watch,
                               const StopQuery& stop, uint64_t maxMemory);

// Starts the decode of `info`, guarded as above, whose frame may come in several scans: those
// libjpeg reads first, all of them. A component whose DC coefficients no scan sent is not in the
// file, whatever the frame's size, though libjpeg gives it as flat grey without a warning: the
// decode ends as Failed.
void StartGuardedDecompress(jpeg_decompress_struct& info, ScanWatch& watch);

// Ends the decode of `info`, guarded as above, with `status`.
[[noreturn]] void EndWith(j_decompress_ptr info, ImagingStatus status);

} // namespace imaging
