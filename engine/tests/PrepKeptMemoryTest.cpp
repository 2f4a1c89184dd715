#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/prep/KeptMemory.h"

namespace
{
void Fill(uint8_t* memory, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        memory[i] = uint8_t(i * 7 + 3);
}

bool Holds(const uint8_t* memory, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        if (memory[i] != uint8_t(i * 7 + 3))
            return false;
    return true;
}
} // namespace

// The writer's first tiles grow the memory by their margins: the pages already touched come along
// rather than fresh ones, and a small call after a large one keeps only the start.
TEST(KeptMemory, GrowingAndShrinkingKeepThePagesAlreadyTouched)
{
    constexpr std::size_t kFirst = 3 << 20;
    KeptMemory memory;
    uint8_t* first = memory.Reserve(kFirst);
    ASSERT_NE(first, nullptr);
    Fill(first, kFirst);

    EXPECT_EQ(memory.Reserve(kFirst - 4096), first);
    EXPECT_EQ(memory.Bytes(), kFirst);

    uint8_t* grown = memory.Reserve(5 * kFirst);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(memory.Bytes(), 5 * kFirst);
    EXPECT_TRUE(Holds(grown, kFirst));
    grown[5 * kFirst - 1] = 1;

    uint8_t* shrunk = memory.Reserve(kFirst / 2);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(memory.Bytes(), kFirst / 2);
    EXPECT_TRUE(Holds(shrunk, kFirst / 2));

    memory.Release();
    EXPECT_EQ(memory.Bytes(), 0u);
    uint8_t* again = memory.Reserve(0);
    ASSERT_NE(again, nullptr);
}
