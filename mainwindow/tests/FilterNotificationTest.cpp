/*
 * Checks that NotifyFilterParameterChanged hands the filter table's parameter-changed entry the
 * name as UTF-8 and a colour as three doubles. It also returns whatever the entry returns, and 0
 * when there is no entry or no table. The global told keeps only the last call, so each check
 * reads the call just before it.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/interface/RirInterface.h"
#include "mainwindow/ColourTriple.h"
#include "mainwindow/FilterNotification.h"
#include "params/ColorParam.h"
#include "params/IntParam.h"

namespace
{
// A filter table whose parameter-changed entry keeps what it was told.
struct Told
{
    std::string name;
    bool hasValue = false;
    ColourTriple colour;
};
Told told;

// Copies the name and, when a value is passed, reads it as three doubles; it returns 7 so the test
// can see the entry's result passed through.
std::int32_t Remember(rirFilterTable*, rirParameterChange* change)
{
    told.name = change->name;
    told.hasValue = change->value != nullptr;
    if (change->value)
    {
        const auto* triple = static_cast<const double*>(change->value);
        told.colour = {triple[0], triple[1], triple[2]};
    }
    return 7;
}

TEST(FilterNotificationTest, NameArrivesWholeAndColourAsItsTriple)
{
    rirFilterTable filter{};
    filter.filterparameterchanged = Remember;

    // Multi-byte characters make the UTF-8 form longer than the name's length.
    const wxString name = "UserColor[2]" + wxString::FromUTF8("\xc3\xa9\xe2\x82\xac") + wxString(300, 'x');
    auto colour = boost::make_shared<ParamObjects::ColorParam>();
    colour->SetValue(wxColour(255, 0, 51));
    EXPECT_EQ(NotifyFilterParameterChanged(&filter, name, colour), 7);
    EXPECT_EQ(told.name, std::string(name.utf8_str()));
    // 12 ASCII characters, the 5 bytes of the multi-byte characters and 300 x's give 317 bytes,
    // more than the name's character count.
    EXPECT_EQ(told.name.size(), 12u + 5u + 300u);
    ASSERT_TRUE(told.hasValue);
    // 255, 0 and 51 divided by 255 give 1.0, 0.0 and 0.2.
    EXPECT_EQ(told.colour, (ColourTriple{1.0, 0.0, 0.2}));

    EXPECT_EQ(NotifyFilterParameterChanged(&filter, "Detailsdisplay.DetailsGlobalSelective",
                                           boost::make_shared<ParamObjects::IntParam>()),
              7);
    // An integer parameter arrives with no value pointer.
    EXPECT_FALSE(told.hasValue);

    rirFilterTable noEntry{};
    EXPECT_EQ(NotifyFilterParameterChanged(&noEntry, name, colour), 0);
    EXPECT_EQ(NotifyFilterParameterChanged(nullptr, name, colour), 0);
}
} // namespace
