#pragma once

// Damage to the entropy-coded data of JPEG files, as a cut or a forger leaves it.

#include <cstddef>
#include <string>
#include <vector>

namespace imaging::testing
{

// A run of entropy-coded bytes: a scan's data up to its first restart marker, or between two
// restart markers, or from the last to the scan's end; offsets in the file, end excluded.
struct EntropyCodedSegment
{
    size_t begin = 0;
    size_t end = 0;
};
// The segments of every scan of a JPEG file, in file order.
std::vector<EntropyCodedSegment> EntropyCodedSegments(const std::vector<uint8_t>& jpeg);
// Keeps only the first `keptBytes` of the file's segment `segment`; the marker that ends it stays
// unless `withItsMarker`, as where a restart interval is lost whole.
void CutEntropyCodedSegment(const std::string& path, size_t segment, size_t keptBytes,
                            bool withItsMarker = false);

// A baseline grey stream of a flat width × height frame whose blocks are each coded in two bits,
// a DC code and an end of block, by one-code tables; none has restart markers. Where `badBlock` is
// a block's index, that block's DC code is 17 one bits, a code no table holds: the decode is in step
// again at the block's end, so that the bad code, passed over as a zero, changes no pixel.
std::vector<uint8_t> FlatGreyStreamWithBadCode(uint32_t width, uint32_t height, size_t badBlock);

} // namespace imaging::testing
