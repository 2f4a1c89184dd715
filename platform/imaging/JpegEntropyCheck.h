#pragma once

#include "platform/imaging/ImagingLimits.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/JpegDecodeGuards.h"
#include "platform/imaging/StopQuery.h"

#include <cstdint>
#include <span>
#include <vector>

namespace imaging
{

// Decodes the Huffman-coded data of the JPEG streams of a TIFF's strips or tiles at an eighth of
// their size, with every warning heard: for streams that libtiff hands libjpeg whole, where a bad
// code may pass as a zero unheard. The tables the streams leave out are read once, at the first
// check, and kept for the next streams as libtiff keeps them, so that their bytes count once
// however many streams share them.
class JpegChunkCheck
{
public:
    // `tables`, where not empty, is an abbreviated stream of the tables; it must outlive the check.
    JpegChunkCheck(std::span<const uint8_t> tables, const ImagingLimits& limits, const StopQuery& stop);
    ~JpegChunkCheck();
    JpegChunkCheck(const JpegChunkCheck&) = delete;
    JpegChunkCheck& operator=(const JpegChunkCheck&) = delete;

    // Ok where nothing of `stream` is lost, Failed at the first warning that tells of lost data or
    // where a component's DC coefficients never come, or an error's status. An arithmetic-coded
    // stream of one scan is Ok unread: its decoder warns of each bad code whatever its input.
    ImagingStatus Check(std::span<const uint8_t> stream);

    // Feeds the codec from memory as HandNextBytes does, asking the stop at each feed.
    struct MemorySource
    {
        jpeg_source_mgr base{};
        std::span<const uint8_t> bytes;
        size_t handed = 0;
        const StopQuery* stop = nullptr;
    };

private:
    void ReadTables();
    void Feed(std::span<const uint8_t> bytes);

    std::span<const uint8_t> tables_;
    uint64_t maxMemory_ = 0;
    StopQuery stop_;
    jpeg_decompress_struct info_{};
    JpegErrorManager errors_;
    ScanWatch scanWatch_;
    MemorySource source_;
    bool created_ = false;
    bool tablesRead_ = false;
    std::vector<JSAMPLE> row_; // a member, so that a jump out of the decode leaves it whole
};

} // namespace imaging
