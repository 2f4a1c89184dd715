/*
 * Loads the widget library's built-in document into metric tables for several languages and checks
 * every listed key through Translate. English must give exactly the listed text; the other
 * languages must only give some text. Translate returns the key when a text is missing or empty,
 * so "has a text" is tested as "the result differs from the key". The three level-marker keys are
 * expected to have no text, except in German.
 */
#include "widgets/loc/CommonCtrlTexts.h"
#include "widgets/loc/Localization.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// The key as written after "@CommonCtrl.", in the same mixed case that callers use.
struct BuiltInKey
{
    const char* key;
    const char* english;
};

// Every key of the built-in document, after the prefix, with its English text.
const BuiltInKey kKeys[] = {
    {"oneTooltip", "Maximize filter interface"},
    {"nextTooltip", "Reduce filter interface"},
    {"ControlPoint.Opacity.Label", " Opacity "},
    {"LevelsAndCurvesControl.Tooltip.OuterPoint", "T1"},
    {"LevelsAndCurvesControl.Tooltip.Point", "T2"},
    {"LevelsAndCurvesControl.Tooltip.CoordinateRect", "T3"},
    {"LevelsAndCurvesControl.Tooltip.Levels_Low", "Adjust the shadows."},
    {"LevelsAndCurvesControl.Tooltip.Levels_Mid", "Adjust the mid-tones."},
    {"LevelsAndCurvesControl.Tooltip.Levels_High", "Adjust the highlights."},
    {"Common.MPixAbbrev", "MP"},
    {"Common.ISO", "ISO"},
    {"Colour.RGB", "RGB"},
    {"Colour.Red", "Red"},
    {"Colour.Green", "Green"},
    {"Colour.Blue", "Blue"},
    {"Colour.CMYK", "CMYK"},
    {"Colour.Cyan", "Cyan"},
    {"Colour.Magenta", "Magenta"},
    {"Colour.Yellow", "Yellow"},
    {"Colour.Black", "Black"},
    {"Colour.Lab", "Lab"},
    {"Colour.LabL", "L"},
    {"Colour.Laba", "a"},
    {"Colour.Labb", "b"},
    {"Colour.Gray", "Gray"},
    {"Colour.Luminance", "Luminance"},
    {"Colour.Chrominance", "Chrominance"},
    {"Colour.InkingContrast", "Contrast Noise Mask"},
    {"Colour.InkingColour", "Color Noise Mask"},
    {"Colour.Original", "Original Image"},
    {"Colour.SharpenedImage", "Sharpened Image"},
    {"Colour.Softproof", "Sharpening Soft Proof"},
    {"Colour.EffectOverlay", "Effect Overlay"},
    {"Colour.EffectMask", "Effect Mask"},
    {"ColourPicker.Prompt", "Color Picker"},
    {"Loupe.LockLoupe", "Lock the position of the Loupe"},
    {"Loupe.UnlockLoupe", "Unlock the Loupe's position"},
    {"Preview.WorkingIndicator.Label", "Working..."},
    {"ControlPoint.Size.Label", "Size"},
    {"ControlPoint.NoEffect.Label", "no effect"},
    {"ControlPointList.ShowAllInking.Tooltip", "Show / hide selection for all Control Points."},
    {"ControlPointList.ShowEffect.Tooltip", "Show / hide effect of Control Point."},
    {"ControlPointList.ShowInking.Tooltip", "Show / hide selection of Control Point."},
    {"ControlPointList.ResetButton.Tooltip", "Reset the control point sliders"},
    {"PreviewControlPanel.Views.Label", "Views:"},
    {"PreviewControlPanel.Views.Normal.Tooltip", "Single image view"},
    {"PreviewControlPanel.Views.SplitHoriz.Tooltip", "Split preview horizontally"},
    {"PreviewControlPanel.Views.SplitVert.Tooltip", "Split preview vertically"},
    {"PreviewControlPanel.Views.SepView.Tooltip", "Side-by-side preview"},
    {"PreviewControlPanel.Views.SplitView.Tooltip", "Split preview"},
    {"PreviewControlPanel.Preview.Label", "Preview:"},
    {"PreviewControlPanel.Modes.Label", "Modes:"},
    {"PreviewControlPanel.Tools.Arrow.Tooltip", "Select Tool (A Key)"},
    {"PreviewControlPanel.Tools.Loupe.Tooltip", "Zoom Tool (Z Key)"},
    {"PreviewControlPanel.Tools.LoupePlus.Tooltip", "Zoom In Tool (Z Key)"},
    {"PreviewControlPanel.Tools.LoupeMinus.Tooltip", "Zoom Out Tool (Z Key)"},
    {"PreviewControlPanel.Tools.Hand.Tooltip", "Pan Tool (H Key)"},
    {"PreviewControlPanel.Tools.Light.Tooltip", "Change background color"},
    {"PreviewControlPanel.Tools.Panel.Tooltip", "Hide or view adjustment panels. (Tab Key)"},
    {"DialogButtons.OK.Label", "OK"},
    {"DialogButtons.Cancel.Label", "CANCEL"},
    {"DialogButtons.Yes.Label", "YES"},
    {"DialogButtons.No.Label", "NO"},
    {"DialogButtons.Close.Label", "CLOSE"},
    {"DialogButtons.NotAgain.Label", "Do not show again"},
};

// Placeholders in their own right: the other languages leave them empty.
const std::set<std::string> kLevelMarkers = {"LevelsAndCurvesControl.Tooltip.OuterPoint",
                                             "LevelsAndCurvesControl.Tooltip.Point",
                                             "LevelsAndCurvesControl.Tooltip.CoordinateRect"};

// Every table is metric and loaded under "@CommonCtrl". A failed load is reported, yet the table
// is still returned, so each key check then fails on its own.
Localization LoadedTable(const char* language, const char* region)
{
    Localization table(language, region, true);
    EXPECT_TRUE(table.Load(CommonCtrlLocalizationText(), "@CommonCtrl"));
    return table;
}
} // namespace

TEST(BuiltInTexts, EnglishTextsAreTheProductsOwn)
{
    const Localization table = LoadedTable("en", "us");
    for (const BuiltInKey& entry : kKeys)
        EXPECT_EQ(table.Translate(std::string("@CommonCtrl.") + entry.key), entry.english) << entry.key;
}

TEST(BuiltInTexts, EveryOtherLanguageHasATextForEveryKey)
{
    struct Language
    {
        const char* language;
        const char* region;
        bool hasLevelMarkers;
    };
    // Each pair selects the document entries for its region code; for example ("ja", "jp") reads
    // only the entries for "ja:jp".
    const Language languages[] = {
        {"de", "de", true},  {"es", "es", false}, {"fr", "fr", false},
        {"ja", "jp", false}, {"ko", "kr", false},
    };
    for (const Language& language : languages)
    {
        const Localization table = LoadedTable(language.language, language.region);
        for (const BuiltInKey& entry : kKeys)
        {
            const std::string key = std::string("@CommonCtrl.") + entry.key;
            // A text is expected unless the key is a level marker in a language without them. For
            // example, Spanish OuterPoint must come back as the key itself.
            const bool expectText = language.hasLevelMarkers || !kLevelMarkers.count(entry.key);
            EXPECT_EQ(table.Translate(key) != key, expectText) << language.language << " " << entry.key;
        }
    }
}
