#include "qor/util/PopulatePages.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

// Populating maps pages in and changes nothing they hold, inside the block or around it, whether
// the block starts and ends on page boundaries or not.
TEST(PopulatePages, LeavesTheBlockAndItsNeighboursAsTheyWere)
{
    constexpr size_t Size = 3 << 20;
    std::vector<uint8_t> buffer(Size);
    for (size_t i = 0; i < Size; ++i)
        buffer[i] = uint8_t(i * 7 + i / 4096);
    const std::vector<uint8_t> before = buffer;
    struct Case
    {
        size_t offset, bytes;
    };
    for (const Case c : {Case{0, Size}, Case{1, 100}, Case{4095, 2 * 4096 + 3}, Case{12345, 1 << 20}})
    {
        PopulatePages(buffer.data() + c.offset, c.bytes);
        EXPECT_EQ(buffer, before) << "offset " << c.offset << ", " << c.bytes << " bytes";
    }
}
