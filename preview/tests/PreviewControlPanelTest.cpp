/*
 * Tests PreviewControlPanel against a real settings file and a handler bound on the frame. The
 * fixture deletes the file, installs a wxFileConfig on it as the global config, and keeps the int
 * of each wxEVT_COMMAND_ENTER command that reaches the frame. Each test builds a panel through
 * MakePanel, which clears that record. It then drives the panel's children, found by id, with
 * synthetic clicks, or calls the panel directly. The checks cover restored state, written keys,
 * which controls are enabled or shown, and what the frame heard. OpenConfig re-reads the file, so
 * a test can flush, reopen and see what was really saved.
 */
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/controls/CheckBox.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/ToolBarButton.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

// The settings file as the application keeps it, in the test's private configuration folder.
class PreviewControlPanelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // XDG_CONFIG_HOME must be set before this runs, since std::getenv gives null for an unset
        // variable.
        const std::filesystem::path folder =
            std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "qor-software";
        std::filesystem::create_directories(folder);
        path = (folder / "lumora2-standalone.conf").string();
        // Deleting any file an earlier test left makes every test start as a fresh installation
        // with no keys; remove does nothing when the file is absent.
        std::filesystem::remove(path);
        OpenConfig();
        // Only the integer of each notification is kept, in order of arrival.
        frame->Bind(wxEVT_COMMAND_ENTER,
                    [this](wxCommandEvent& event) { notified.push_back(event.GetInt()); });
    }
    void TearDown() override
    {
        // Set returns the previously installed config, which is deleted here; passing nullptr
        // leaves no global config pointing at the deleted object.
        delete wxConfigBase::Set(nullptr);
        GuiTest::TearDown();
    }
    void OpenConfig()
    {
        // The old config is deleted before the new one is made, so the new wxFileConfig reads the
        // file as it stands now rather than sharing cached values.
        delete wxConfigBase::Set(nullptr);
        auto* config = new wxFileConfig(wxString(), wxString(), wxString::FromUTF8(path), wxString(),
                                        wxCONFIG_USE_LOCAL_FILE);
        // Values are read back exactly as written, with no environment-variable expansion.
        config->SetExpandEnvVars(false);
        wxConfigBase::Set(config);
    }
    PreviewControlPanel* MakePanel()
    {
        // Every panel gets id 1000, image mode 3 and the preview check box on; sizing the frame
        // and then the panel lays out the controls before any test clicks them.
        auto* panel = new PreviewControlPanel(frame, 1000, {.imageMode = 3, .previewCheck = true});
        frame->SetClientSize(900, 40);
        panel->SetSize(frame->GetClientSize());
        // Whatever the panel sent while being built is dropped, so each test sees only what its
        // own actions cause.
        notified.clear();
        return panel;
    }
    template <class Control> Control* Child(PreviewControlPanel* panel, int id)
    {
        // Gives null when the panel has no descendant with that id or it is of another type; the
        // tests use the result directly.
        return dynamic_cast<Control*>(panel->FindWindow(id));
    }
    // A press at (5, 5) in the button's own coordinates with the left button down, then a release
    // at the same spot, as a real click delivers.
    void Click(wxWindow* button)
    {
        SendMouse(button, wxEVT_LEFT_DOWN, {5, 5}, true);
        SendMouse(button, wxEVT_LEFT_UP, {5, 5});
    }

    // Full path of the settings file, set by SetUp and reopened by OpenConfig.
    std::string path;
    // Ints of the notifications the frame received, cleared by each MakePanel.
    std::vector<int> notified;
};

} // namespace

// Each case writes a few keys into an emptied config, builds a panel and compares what it
// restored. For example, Zoom 0 with ScaleNum 3 and ScaleDenom 2 restores mode 0 at 3/2. Adding
// ZoomDefault 0 keeps mode 0 but gives scale 1/1, so the default key wins over the saved fraction.
// ScaleDenom 0 also falls back to 1/1. PreviewMode 0 and 5 fall back to 1 while 4 is kept. A
// PreviewModeDefault of 8 beats a saved 4. Appearance 7 becomes 0 and Tool 9 becomes 0.
TEST_F(PreviewControlPanelTest, StateComesBackFromTheSavedAndFixedKeys)
{
    struct Case
    {
        // The map is keyed by pointer, so its order is not alphabetical; that does not matter
        // because each case's keys are distinct.
        std::map<const char*, long> keys;
        // zoomMode, view and tool are compared as the ints of their enums; num and den are 0 in
        // the cases where no fraction is restored.
        int zoomMode, num, den, view, appearance, tool;
    } cases[] = {
        {{}, 1, 0, 0, 1, 1, 0},
        {{{"Zoom", 0}, {"ScaleNum", 3}, {"ScaleDenom", 2}}, 0, 3, 2, 1, 1, 0},
        {{{"ZoomDefault", 0}, {"Zoom", 0}, {"ScaleNum", 3}, {"ScaleDenom", 2}}, 0, 1, 1, 1, 1, 0},
        {{{"ZoomDefault", 1}, {"Zoom", 0}, {"ScaleNum", 3}}, 1, 0, 0, 1, 1, 0},
        {{{"Zoom", 2}}, 1, 0, 0, 1, 1, 0}, // print size comes back as fit
        {{{"Zoom", 0}, {"ScaleNum", 3}, {"ScaleDenom", 0}}, 0, 1, 1, 1, 1, 0},
        {{{"PreviewMode", 0}}, 1, 0, 0, 1, 1, 0},
        {{{"PreviewMode", 5}}, 1, 0, 0, 1, 1, 0},
        {{{"PreviewMode", 4}}, 1, 0, 0, 4, 1, 0},
        {{{"PreviewModeDefault", 8}, {"PreviewMode", 4}}, 1, 0, 0, 8, 1, 0},
        {{{"PreviewModeDefault", 0}, {"PreviewMode", 4}}, 1, 0, 0, 1, 1, 0},
        {{{"Appearance", 2}}, 1, 0, 0, 1, 2, 0},
        {{{"Appearance", 7}}, 1, 0, 0, 1, 0, 0},
        {{{"AppearanceDefault", 0}, {"Appearance", 2}}, 1, 0, 0, 1, 0, 0},
        {{{"Tool", 3}}, 1, 0, 0, 1, 1, 3},
        {{{"Tool", 9}}, 1, 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        // Get(false) returns the fixture's config without creating one; DeleteAll keeps the
        // previous case's keys from leaking into this one.
        wxConfigBase* config = wxConfigBase::Get(false);
        config->DeleteAll();
        for (const auto& [key, value] : c.keys)
            config->Write(key, value);
        PreviewControlPanel* panel = MakePanel();
        // Starting at -1 shows that GetScale wrote both values; the fit cases expect 0/0.
        int num = -1, den = -1;
        panel->GetScale(&num, &den);
        // Printing the keys names the failing case.
        EXPECT_EQ(static_cast<int>(panel->GetZoomMode()), c.zoomMode) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(num, c.num) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(den, c.den) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(static_cast<int>(panel->GetViewMode()), c.view) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(panel->GetAppearance(), c.appearance) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(static_cast<int>(panel->GetTool()), c.tool) << ::testing::PrintToString(c.keys);
        // A comparison view starts with the Preview check box disabled.
        EXPECT_EQ(Child<CheckBox>(panel, PreviewControlPanel::ID_PREVIEW_CHECK)->IsEnabled(), c.view < 2);
        delete panel;
    }
}

// Only ZoomDefault -1 is written beforehand. The test then sets fraction 1/4 and the hand tool,
// and turns the preview off, which makes the view Original. After saving, flushing and reopening,
// the file must hold exactly seven entries. PreviewMode is saved as 1 rather than the Original
// view, Tool as 3 for the hand, and ZoomDefault is left at -1 with no other default key added.
TEST_F(PreviewControlPanelTest, SavingWritesTheSavedKeysOnlyAndNeverTheOriginalView)
{
    wxConfigBase::Get(false)->Write("ZoomDefault", -1L);
    PreviewControlPanel* panel = MakePanel();
    panel->SetZoomMode(PreviewZoomMode::Fraction);
    panel->SetScale(1, 4);
    panel->SelectTool(PreviewPanelTool::Hand);
    panel->SetPreviewEnabled(false);
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::Original);
    panel->SaveSettings();
    // Flush writes the file and OpenConfig reads it anew, so the check sees the file's contents
    // rather than values cached in memory.
    wxConfigBase::Get(false)->Flush();
    OpenConfig();

    wxConfigBase* config = wxConfigBase::Get(false);
    const std::map<wxString, long> expected = {{"Zoom", 0},        {"ScaleNum", 1},   {"ScaleDenom", 4},
                                               {"PreviewMode", 1}, {"Appearance", 1}, {"Tool", 3},
                                               {"ZoomDefault", -1}};
    std::map<wxString, long> found;
    wxString key;
    long cookie = 0;
    // The entries of the root group are enumerated; -99 would mark an entry that cannot be read as
    // a number.
    for (bool more = config->GetFirstEntry(key, cookie); more; more = config->GetNextEntry(key, cookie))
        found[key] = config->ReadLong(key, -99);
    // Comparing whole maps fails on an extra key as well as on a wrong value.
    EXPECT_EQ(found, expected);
}

// Selecting view 2 gives SplitByShape and disables the Preview check box. Turning the preview off
// meanwhile leaves the split view as it is. View 1 then gives SeparatorKept, and view 0 gives
// Original rather than Effect because the preview is still off. Once the box is enabled again, a
// click on it turns the view to Effect.
TEST_F(PreviewControlPanelTest, ComparisonViewsTakeThePreviewCheckBoxOutOfPlay)
{
    PreviewControlPanel* panel = MakePanel();
    auto* views = Child<RadioButtonBar>(panel, PreviewControlPanel::ID_VIEWS);
    auto* check = Child<CheckBox>(panel, PreviewControlPanel::ID_PREVIEW_CHECK);
    views->SelectAndNotify(2);
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::SplitByShape);
    EXPECT_FALSE(check->IsEnabled());
    // Switched off meanwhile, the edited image stays off when the single view comes back.
    panel->SetPreviewEnabled(false);
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::SplitByShape);
    views->SelectAndNotify(1);
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::SeparatorKept);
    views->SelectAndNotify(0);
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::Original);
    EXPECT_TRUE(check->IsEnabled());
    // A click on the box brings the edited image back.
    SendMouse(check, wxEVT_LEFT_DOWN, check->GetBoxRect().GetPosition() + wxPoint(2, 2), true);
    SendMouse(check, wxEVT_LEFT_UP, check->GetBoxRect().GetPosition() + wxPoint(2, 2));
    EXPECT_EQ(panel->GetViewMode(), PreviewViewMode::Effect);
    EXPECT_TRUE(notified.empty()); // the parent is not told of views
}

// The arrow starts pressed. Clicking zoom-in selects it and raises the arrow. Released raises
// every button, yet GetTool still reports ZoomIn, which RestoreTool presses again. The frame hears
// the tool number at each change, -1 for the release, giving 2, -1, 2 and then 3 for the hand.
TEST_F(PreviewControlPanelTest, ToolsAreChosenReleasedAndRestored)
{
    PreviewControlPanel* panel = MakePanel();
    auto* arrow = Child<ToolBarButton>(panel, PreviewControlPanel::ID_ARROW);
    auto* zoomIn = Child<ToolBarButton>(panel, PreviewControlPanel::ID_ZOOM_IN);
    auto* hand = Child<ToolBarButton>(panel, PreviewControlPanel::ID_HAND);
    EXPECT_TRUE(arrow->GetValue());

    Click(zoomIn);
    EXPECT_EQ(panel->GetTool(), PreviewPanelTool::ZoomIn);
    EXPECT_TRUE(zoomIn->GetValue());
    EXPECT_FALSE(arrow->GetValue());

    panel->SelectTool(PreviewPanelTool::Released);
    EXPECT_FALSE(zoomIn->GetValue());
    EXPECT_EQ(panel->GetTool(), PreviewPanelTool::ZoomIn);
    panel->RestoreTool();
    EXPECT_TRUE(zoomIn->GetValue());
    Click(hand);
    EXPECT_EQ(notified, (std::vector<int>{2, -1, 2, 3}));
}

// The two panel buttons take turns: exactly one is shown, and clicking it hides it and shows the
// other.
TEST_F(PreviewControlPanelTest, PanelButtonsSwap)
{
    PreviewControlPanel* panel = MakePanel();
    auto* shown = Child<ToolBarButton>(panel, PreviewControlPanel::ID_PANEL);
    auto* alternative = Child<ToolBarButton>(panel, PreviewControlPanel::ID_PANEL_ALT);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_FALSE(alternative->IsShown());
    Click(shown);
    EXPECT_FALSE(shown->IsShown());
    EXPECT_TRUE(alternative->IsShown());
    Click(alternative);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_FALSE(alternative->IsShown());
}

// A framed 400 x 300 preview of a 300 x 200 image with skin 1 is attached to a fresh panel. The
// panel's tool, light button and views are then checked against the preview's own state.
TEST_F(PreviewControlPanelTest, TheAttachedPreviewFollowsThePanel)
{
    FakeImage image(300, 200, 3, 1);
    auto* preview = new Preview(frame, {.id = 1001,
                                        .zoom = {1, 1},
                                        .viewMode = PreviewViewMode::Effect,
                                        .record = image.Record(),
                                        .size = wxSize(400, 300),
                                        .framed = true,
                                        .skin = 1});
    PreviewControlPanel* panel = MakePanel();
    panel->SetPreview(preview);
    // After SetPreview, RestoreTool passes the panel's current tool, the arrow, on to the preview.
    panel->RestoreTool();
    EXPECT_EQ(preview->Tools().GetTool(), PreviewTool::Arrow);
    Click(Child<ToolBarButton>(panel, PreviewControlPanel::ID_HAND));
    EXPECT_EQ(preview->Tools().GetTool(), PreviewTool::Hand);
    panel->SelectTool(
        PreviewPanelTool::Released); // a custom tool of the main window keeps the preview's tool
    EXPECT_EQ(preview->Tools().GetTool(), PreviewTool::Hand);

    // Light cycles the frame skin from the fresh installation's 1.
    auto* light = Child<ToolBarButton>(panel, PreviewControlPanel::ID_LIGHT);
    // Four clicks from skin 1 give 2, 0, 1, 2: the skin steps up and wraps from 2 to 0, and the
    // panel's appearance follows it each time.
    std::vector<int> skins;
    for (int i = 0; i < 4; ++i)
    {
        Click(light);
        skins.push_back(preview->Painter().GetSkin());
        EXPECT_EQ(panel->GetAppearance(), preview->Painter().GetSkin());
    }
    EXPECT_EQ(skins, (std::vector<int>{2, 0, 1, 2}));

    Child<RadioButtonBar>(panel, PreviewControlPanel::ID_VIEWS)->SelectAndNotify(1);
    EXPECT_EQ(preview->GetViewMode(), PreviewViewMode::SeparatorKept);
    // With the preview off, view 0 must give the preview Original rather than Effect.
    panel->SetPreviewEnabled(false);
    Child<RadioButtonBar>(panel, PreviewControlPanel::ID_VIEWS)->SelectAndNotify(0);
    EXPECT_EQ(preview->GetViewMode(), PreviewViewMode::Original);

    // A panel button swaps and the preview tells the main window (code 11).
    notified.clear();
    Click(Child<ToolBarButton>(panel, PreviewControlPanel::ID_PANEL));
    EXPECT_EQ(notified, (std::vector<int>{11}));
}
