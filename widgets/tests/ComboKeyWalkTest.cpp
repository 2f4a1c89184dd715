/*
 * Tests WalkComboItems without a window. Walk passes the list's size, the current and committed
 * indices, and a predicate treating an empty string as a separator. Each case gives a key, a start
 * index and the expected landing index.
 */
#include "widgets/containers/ComboKeyWalk.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// A, B, -, C, D, -, E, F
const std::vector<std::string> kItems = {"A", "B", "", "C", "D", "", "E", "F"};
// Index of "E", the default committed item.
constexpr int kE = 6;

int Walk(ComboWalkKey key, int current, const std::vector<std::string>& items = kItems, int committed = kE)
{
    return WalkComboItems(key, static_cast<int>(items.size()), current, committed,
                          [&](int i) { return items[i].empty(); });
}

struct WalkCase
{
    ComboWalkKey key;
    int from, to;
};
} // namespace

TEST(ComboKeyWalkTest, WalksItemsAndGroups)
{
    using K = ComboWalkKey;
    // For example, PageBack from 4 stops at 3, its own group's first item. Forward from 1 skips
    // the separator to 3. From -1, both Forward and Back land on 0.
    const WalkCase cases[] = {
        {K::PageBack, kE, 3},   {K::PageBack, 3, 0},     {K::PageBack, 0, 0},     {K::PageBack, 4, 3},
        {K::PageForward, 0, 3}, {K::PageForward, 3, kE}, {K::PageForward, kE, 7}, {K::PageForward, 7, 7},
        {K::Forward, 0, 1},     {K::Forward, 1, 3},      {K::Forward, 7, 7},      {K::Back, 3, 1},
        {K::Back, 0, 0},        {K::Forward, -1, 0},     {K::Back, -1, 0},
    };
    for (const WalkCase& c : cases)
        EXPECT_EQ(Walk(c.key, c.from), c.to) << static_cast<int>(c.key) << " from " << c.from;
}

TEST(ComboKeyWalkTest, StopsOnTheCommittedItemAndChangesNothingWithoutItems)
{
    // Only separators between the current line and the committed one: the walk stops there.
    const std::vector<std::string> items = {"A", "", "", "B"};
    // Forward from 0 crosses two separators and stops on the committed item 3.
    EXPECT_EQ(Walk(ComboWalkKey::Forward, 0, items, 3), 3);
    // Ending on a separator changes nothing.
    const std::vector<std::string> trailing = {"A", "", ""};
    // Nothing but separators follows A, so the current line stays -1, and an empty list stays at
    // -1 for every key.
    EXPECT_EQ(Walk(ComboWalkKey::Forward, 0, trailing, -1), -1);
    for (ComboWalkKey key :
         {ComboWalkKey::Back, ComboWalkKey::Forward, ComboWalkKey::PageBack, ComboWalkKey::PageForward})
        EXPECT_EQ(Walk(key, -1, {}, -1), -1);
}
