// A control's theme colours kept between paints, under the program's skinned frame.

#include "widgets/controls/KeptThemeAttributes.h"

#include <wx/control.h>
#include <wx/panel.h>

#include "widgets/controls/Slider.h"
#include "widgets/tests/support/GuiTest.h"
#include "widgets/windows/FrameBase.h"

namespace
{

using KeptThemeAttributesTest = GuiTest;

// A top-level window built through FrameBase, so the theme event reaches a real frame of that
// kind.
class MainFrame : public FrameBase
{
public:
    MainFrame() { Create(wxNullBitmap, "Lumora", wxPoint(50, 60), wxSize(400, 300)); }
};

// Get must call the lookup once and then reuse its result. The theme change sent to the top-level
// frame must make the next Get call the lookup again.
TEST_F(KeptThemeAttributesTest, LooksTheThemeUpAgainOnlyAfterItChanged)
{
    auto* main = new MainFrame;
    auto* control = new wxControl(new wxPanel(main), wxID_ANY);
    int lookUps = 0;
    {
        KeptThemeAttributes kept(*control,
                                 [&]
                                 {
                                     ++lookUps;
                                     return control->GetDefaultAttributes();
                                 });
        EXPECT_EQ(kept.Get().colFg, control->GetDefaultAttributes().colFg);
        kept.Get();
        EXPECT_EQ(lookUps, 1);

        // What the toolkit sends each top-level window when the theme changes.
        wxSysColourChangedEvent themeChanged;
        themeChanged.SetEventObject(main);
        main->GetEventHandler()->ProcessEvent(themeChanged);
        kept.Get();
        EXPECT_EQ(lookUps, 2);
    }
    // Gone with its owner, it hears of no theme any more.
    wxSysColourChangedEvent later;
    control->GetEventHandler()->ProcessEvent(later);
    EXPECT_EQ(lookUps, 2);
    main->Destroy();
}

// A Slider must report the same foreground and background colours as a plain control on the same
// frame.
TEST_F(KeptThemeAttributesTest, ControlsAnswerTheThemesColours)
{
    auto* slider = new Slider(frame, wxID_ANY, -100, 0, 100, wxPoint(0, 0), wxSize(200, 29), "Gain",
                              wxNullBitmap, "%", true, 9, Slider::Plain);
    auto* plain = new wxControl(frame, wxID_ANY);
    EXPECT_EQ(slider->GetForegroundColour(), plain->GetForegroundColour());
    EXPECT_EQ(slider->GetBackgroundColour(), plain->GetBackgroundColour());
}

} // namespace
