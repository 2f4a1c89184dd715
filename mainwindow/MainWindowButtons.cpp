/*
 * Builds the button-row specs, keyed by button kind, with each label and tooltip looked up under
 * "@RIRHost.DialogButtons." plus the button's name. The specs sit in a map by kind, so adding a
 * kind twice keeps only the later spec. The image count chooses the OK text and whether OK is
 * enabled, and the Brush button is added only on request.
 */
#include "mainwindow/MainWindowButtons.h"

#include "mainwindow/RIRHostDialogIds.h"
#include "widgets/loc/Localize.h"

namespace
{
DialogButtonSpec Button(int kind, int id, const char* name)
{
    const wxString key = wxString("@RIRHost.DialogButtons.") + name;
    // Every spec built here starts enabled, so callers must change enabled afterwards if needed;
    // "Cancel", for example, reads "@RIRHost.DialogButtons.Cancel.Label" and ".Tooltip".
    return {kind, id, Localize(key + ".Label"), Localize(key + ".Tooltip"), true};
}
} // namespace

DialogButtonSpecMap MainWindowButtonSpecs(std::int32_t imageCount, bool withBrush)
{
    using namespace DialogButtonKind;
    DialogButtonSpecMap specs;
    auto add = [&specs](const DialogButtonSpec& spec) { specs[spec.kind] = spec; };

    if (imageCount > 1)
    {
        // With 5 images, for example, "%total" in both the label and the tooltip becomes "5".
        DialogButtonSpec ok = Button(OK, RIRHostDialogId::OK, "MultiOK");
        const wxString total = wxString::Format("%d", imageCount);
        ok.label.Replace("%total", total);
        ok.tooltip.Replace("%total", total);
        add(ok);
    }
    else
    {
        DialogButtonSpec ok = Button(OK, RIRHostDialogId::OK, "SingleOK");
        // A count of 0 or less disables OK; exactly one image enables it.
        ok.enabled = imageCount > 0;
        add(ok);
    }
    add(Button(Cancel, RIRHostDialogId::Cancel, "Cancel"));
    if (withBrush)
        add(Button(Brush, RIRHostDialogId::Brush, "Brush"));
    add(Button(Help, RIRHostDialogId::Help, "Help"));
    add(Button(Settings, RIRHostDialogId::Settings, "Settings"));
    // The size grip has no id and no text.
    add({SizeGrip, wxID_ANY, wxString(), wxString(), true});
    add(Button(Previous, RIRHostDialogId::Previous, "Previous"));
    // The widest number reserves the room the text needs later.
    wxString number = Localize("@RIRHost.DialogButtons.ImageNrInfo");
    // Both placeholders are filled with four digits, so the reserved width fits counts up to four
    // digits.
    number.Replace("%total", "1000");
    number.Replace("%current", "1000");
    add({ImageNumber, wxID_ANY, number, wxString(), true});
    add(Button(Next, RIRHostDialogId::Next, "Next"));
    return specs;
}
