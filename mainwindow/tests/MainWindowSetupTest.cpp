/*
 * Checks the main window's setup helpers without building a window: the OK button's spec and the
 * image navigation against the image count, the optional brush button, the shortcut table, the
 * image info caption, the colour model of each image mode and the minimum window size. The fixture
 * loads a small English localization for the RIRHost and CommonCtrl sections before each test and
 * destroys it afterwards, so every label comes from the texts below. The last two tests need no
 * localization and run without the fixture.
 */
#include <gtest/gtest.h>

#include "mainwindow/ImageInfoText.h"
#include "mainwindow/MainWindowAccelerators.h"
#include "mainwindow/MainWindowButtons.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/WindowMinimumSize.h"
#include "widgets/loc/Localize.h"

namespace
{
class MainWindowSetupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Creates the en/us localization before any text is loaded into it; TearDown destroys it,
        // so each test starts with only the strings below.
        CreateLocalization("en", "us", "", true);
        // The button and counter texts the specs are formatted from; %total becomes the image
        // count, so a count of 3 gives "Save 3".
        LoadLocalizationText(R"(<localization><key name="DialogButtons">
          <key name="MultiOK"><key name="Label"><language regioncode="en:us">Save %total</language></key>
            <key name="Tooltip"><language regioncode="en:us">Saves all %total</language></key></key>
          <key name="SingleOK"><key name="Label"><language regioncode="en:us">Save</language></key>
            <key name="Tooltip"><language regioncode="en:us">Saves it</language></key></key>
          <key name="ImageNrInfo"><language regioncode="en:us">%current of %total</language></key>
          </key></localization>)",
                             "@RIRHost");
        // The megapixel suffix and the ISO word that FormatImageInfo joins into its caption.
        LoadLocalizationText(R"(<localization><key name="Common">
          <key name="MPixAbbrev"><language regioncode="en:us"> MP</language></key>
          <key name="ISO"><language regioncode="en:us">ISO</language></key>
          </key></localization>)",
                             "@CommonCtrl");
    }
    void TearDown() override { DestroyLocalization(); }
};

// The command the frame would send for a key: the first entry that matches wins.
int CommandFor(int flags, int key)
{
    // Scans in table order, so if a key and modifier pair appeared twice, the earlier command
    // would be reported.
    for (const wxAcceleratorEntry& entry : MainWindowAccelerators())
        if (entry.GetFlags() == flags && entry.GetKeyCode() == key)
            return entry.GetCommand();
    // -1 marks a key with no entry, and no expected command in the cases equals it.
    return -1;
}
} // namespace

TEST_F(MainWindowSetupTest, OkLabelAndEnabledFollowTheImageCount)
{
    struct Case
    {
        int count;
        const char* label;
        const char* tooltip;
        bool enabled;
    };
    // Zero images keeps the single-image texts but disables OK; one image enables it; three switch
    // to the plural text with the count filled in.
    for (const Case& c : {Case{0, "Save", "Saves it", false}, Case{1, "Save", "Saves it", true},
                          Case{3, "Save 3", "Saves all 3", true}})
    {
        SCOPED_TRACE(c.count);
        const DialogButtonSpecMap specs = MainWindowButtonSpecs(c.count, false);
        const DialogButtonSpec& ok = specs.at(DialogButtonKind::OK);
        EXPECT_EQ(ok.id, wxID_OK);
        EXPECT_EQ(ok.label, c.label);
        EXPECT_EQ(ok.tooltip, c.tooltip);
        EXPECT_EQ(ok.enabled, c.enabled);
        // Among these counts, only 3 shows the image navigation.
        EXPECT_EQ(ShowsImageNavigation(c.count), c.count == 3);
    }
}

TEST_F(MainWindowSetupTest, BrushOnlyWhenAllowedAndImageNumberReservesTheWidestText)
{
    EXPECT_FALSE(MainWindowButtonSpecs(1, false).contains(DialogButtonKind::Brush));
    const DialogButtonSpecMap specs = MainWindowButtonSpecs(1, true);
    EXPECT_EQ(specs.at(DialogButtonKind::Brush).id, RIRHostDialogId::Brush);
    // The counter label is filled with 1000 for both %current and %total, so the room it takes
    // fits a four-digit count.
    EXPECT_EQ(specs.at(DialogButtonKind::ImageNumber).label, "1000 of 1000");
}

TEST_F(MainWindowSetupTest, ShortcutsReachTheirCommands)
{
    const int ctrl = wxACCEL_CTRL;
    const int ctrlAlt = wxACCEL_CTRL | wxACCEL_ALT;
    const int ctrlShift = wxACCEL_CTRL | wxACCEL_SHIFT;
    struct Case
    {
        int flags;
        int key;
        int command;
    };
    // The same key must reach a different command with Ctrl+Alt than with Ctrl alone, both on the
    // digit row and on the numeric pad. Flags are compared exactly, so Ctrl+Alt+0 never falls back
    // to the Ctrl+0 entry, and unmodified letters are matched by their exact key code.
    for (const Case& c : {Case{ctrlAlt, '0', 1006}, Case{ctrl, '0', 1005}, Case{ctrl, WXK_NUMPAD0, 1005},
                          Case{ctrlAlt, WXK_NUMPAD0, 1006}, Case{ctrlShift, 'A', 1021}, Case{ctrl, 'A', 1017},
                          Case{ctrlShift, 'G', 1019}, Case{ctrl, 'G', 1018}, Case{ctrl, 'Z', 5107},
                          Case{ctrl, 'Y', 5108}, Case{0, 'f', 5112}, Case{0, 'E', 5113}, Case{0, 'a', 1010},
                          Case{0, 'H', 1011}, Case{0, 'z', 1012}, Case{0, 'm', 1014}, Case{0, 'S', 1015}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CommandFor(c.flags, c.key), c.command);
    }
    // Pins the table at 28 entries, so an added or dropped shortcut that is not listed above is
    // noticed.
    EXPECT_EQ(MainWindowAccelerators().size(), 28u);
}

TEST_F(MainWindowSetupTest, ImageInfoNamesWhatTheImageSays)
{
    struct Case
    {
        const char* iso;
        const char* model;
        wxSize size;
        const char* text;
    };
    // Size alone is shown in pixels. Once an ISO or a model is known, the size becomes megapixels
    // with one decimal, and the parts follow in the order size, ISO, model. For example, 1920 x
    // 1080 = 2,073,600 pixels gives 2.1 MP.
    for (const Case& c :
         {Case{"", "", {640, 480}, "(640 x 480)"}, Case{"200", "", {4000, 3000}, "(12.0 MP, ISO 200)"},
          Case{"", "Cam X", {1920, 1080}, "(2.1 MP, Cam X)"},
          Case{"800", "Cam X", {6000, 4000}, "(24.0 MP, ISO 800, Cam X)"}})
        EXPECT_EQ(FormatImageInfo(c.iso, c.model, c.size), c.text);
}

TEST(MainWindowSetup, ColourModelOfTheImageMode)
{
    // Pairs of image mode and expected colour model; modes outside the listed ones, such as 3, 0
    // and 99, give model 0.
    const std::pair<int, int> cases[] = {{1, 2},  {10, 2}, {4, 1}, {13, 1}, {9, 3},
                                         {12, 3}, {3, 0},  {0, 0}, {99, 0}};
    for (const auto& [mode, model] : cases)
        EXPECT_EQ(ImageColourModel(mode), model) << mode;
}

TEST(MainWindowSetup, WindowNeverSmallerThanItsMinimum)
{
    // The minimum is raised to at least 800 x 600, one axis at a time: a 1000 x 250 layout keeps
    // its width and gets a height of 600.
    const struct
    {
        wxSize layout, minimum;
    } minimums[] = {
        {{300, 200}, {800, 600}},
        {{900, 700}, {900, 700}},
        {{1000, 250}, {1000, 600}},
        {{250, 640}, {800, 640}},
    };
    for (const auto& [layout, minimum] : minimums)
        EXPECT_EQ(WindowMinimumSize(layout), minimum) << layout.x << " x " << layout.y;
    // The size is raised on each axis to the layout's minimum: 640 x 480 against a 300 x 200
    // layout becomes 800 x 600, while 300 x 900 keeps its height and gets a width of 800.
    EXPECT_EQ(ClampToWindowMinimum({640, 480}, {300, 200}), wxSize(800, 600));
    EXPECT_EQ(ClampToWindowMinimum({640, 480}, {900, 700}), wxSize(900, 700));
    EXPECT_EQ(ClampToWindowMinimum({1200, 900}, {300, 200}), wxSize(1200, 900));
    EXPECT_EQ(ClampToWindowMinimum({300, 900}, {300, 200}), wxSize(800, 900));
}
