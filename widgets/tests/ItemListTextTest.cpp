/*
 * Checks SplitItemList against a table. Semicolons separate items, a trailing one adds no empty
 * item and empty text gives none, while a leading or doubled semicolon stays in the following
 * item's text.
 */
#include "widgets/containers/ItemListText.h"

#include <vector>

#include <gtest/gtest.h>

TEST(ItemListTextTest, SplitsAtSemicolons)
{
    struct Case
    {
        const char* text;
        std::vector<const char*> items;
    };
    const Case cases[] = {
        {"Small;Medium;Large", {"Small", "Medium", "Large"}},
        {"Small;Medium;", {"Small", "Medium"}},
        {"Small;;Large", {"Small", ";Large"}},
        {";Small", {";Small"}},
        {"Single", {"Single"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        const wxArrayString items = SplitItemList(c.text);
        ASSERT_EQ(items.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i], c.items[i]) << c.text;
    }
}
