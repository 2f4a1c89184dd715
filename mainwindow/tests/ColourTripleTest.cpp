/*
 * Checks that ColourToUnitTriple divides each channel by 255 and that GreyOf gives the truncated
 * mean of the three channels as a grey: (10+20+30)/3 is 20 and 764/3 is 254.
 */
#include <gtest/gtest.h>

#include "mainwindow/ColourTriple.h"

namespace
{
TEST(ColourTriple, ChannelsOverTwoHundredFiftyFiveAndTheGreyOfAPick)
{
    EXPECT_EQ(ColourToUnitTriple(wxColour(255, 0, 51)), (ColourTriple{1.0, 0.0, 0.2}));
    EXPECT_EQ(ColourToUnitTriple(wxColour(128, 128, 128)).green, 128 / 255.0);

    const struct
    {
        wxColour pick;
        unsigned char grey;
    } cases[] = {
        {{10, 20, 30}, 20},
        {{255, 255, 254}, 254}, // integer division rounds down
        {{0, 0, 2}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GreyOf(c.pick), wxColour(c.grey, c.grey, c.grey)) << c.pick.GetAsString().utf8_str();
}
} // namespace
