// The header above the column: its logo, and which filter names it takes as selected.

#include "cppanels/RIRHostFilterNamePanel.h"

#include <wx/statbmp.h>

#include "widgets/tests/HostedGuiTest.h"

namespace
{

// Copies the literals, in order, into a wxArrayString. An empty list yields an empty array.
wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

class RIRHostFilterNamePanelTest : public HostedGuiTest
{
protected:
    void SetUp() override
    {
        HostedGuiTest::SetUp();
        // Each test gets a freshly built panel as a child of the host window that HostedGuiTest
        // provides.
        panel = new RIRHostFilterNamePanel(host, -1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                           "FilterNamePanel");
    }

    RIRHostFilterNamePanel* panel = nullptr;
};

TEST_F(RIRHostFilterNamePanelTest, ShowsTheLogoOnBlack)
{
    // The logo is found by window name. Null means no child of that name is a static bitmap.
    const auto* logo = dynamic_cast<wxStaticBitmap*>(panel->FindWindow("staticBitmap"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBitmap().GetSize(), wxSize(258, 53));
    EXPECT_EQ(panel->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(panel->GetForegroundColour(), wxColour(158, 158, 158));
}

TEST_F(RIRHostFilterNamePanelTest, SelectsOnlyNamesItHoldsExactly)
{
    // The two names differ only in case, and the panel starts with the first one selected.
    panel->SetFilterNames(Texts({"qor::Pinx", "qor::pinx"}), Texts({"Pinx", "pinx"}));
    EXPECT_EQ(panel->GetSelectedFilter(), "qor::Pinx");
    panel->SelectFilter("qor::pinx");
    EXPECT_EQ(panel->GetSelectedFilter(), "qor::pinx");
    // This matches neither entry exactly, so the previous selection stays.
    panel->SelectFilter("QOR::PINX");
    EXPECT_EQ(panel->GetSelectedFilter(), "qor::pinx");
}

TEST_F(RIRHostFilterNamePanelTest, EmptyNamesSelectNothing)
{
    panel->SetFilterNames(Texts({"qor::Pinx"}), Texts({"Pinx"}));
    // Replacing the names with empty arrays must also drop the old selection.
    panel->SetFilterNames(wxArrayString(), wxArrayString());
    EXPECT_EQ(panel->GetSelectedFilter(), "");
    panel->SelectFilter("qor::Pinx");
    EXPECT_EQ(panel->GetSelectedFilter(), "");
}

} // namespace
