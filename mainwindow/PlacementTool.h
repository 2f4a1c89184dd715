#pragma once

#include <wx/string.h>

#include "params/DynamicParameters.h"

// The armed tool that places one point with the next press on the image: the add button's tool
// ("F.BtnAddOrreryCP") or the paste tool ("F.PasteOrreryCP"). Its Boolean parameter is true while
// it is armed, which shows the add button pressed.
class PlacementTool
{
public:
    enum class Placement
    {
        None,
        Add,
        Paste,
    };

    explicit PlacementTool(DynamicParameters& store) : store_(store) {}

    // Releases an armed tool first, so that its button never stays pressed behind the new tool.
    void Arm(const wxString& parameter);
    // The button pops out and the tool is forgotten; nothing when none is armed.
    void Release();
    // A press on the image: the button pops out and the tool says what to place; it stays armed
    // until the release, so one tool places at most one point.
    Placement Press();

    bool IsArmed() const { return !parameter_.empty(); }

private:
    DynamicParameters& store_;
    wxString parameter_;
};

// The name with its last dotted part replaced: the tool names and the colour picker beside a button.
wxString WithLastPart(const wxString& name, const wxString& last);
