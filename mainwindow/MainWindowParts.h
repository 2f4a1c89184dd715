#pragma once

#include <wx/string.h>

class ArmedTools;
class ControlPointEdits;
class ControlPointOperations;
class DynamicParametersHostRIR;
class FilterRegistry;
class FoldPanel;
class ImageDisplay;
class ParameterHistory;
class Preview;
class PreviewControlPanel;
class RIRHostFilterControlPointArea;
class wxTopLevelWindow;

// What the main window's command handlers work through: the frame, its children and the point
// collaborators. All of it belongs to the window, which outlives the handlers.
struct MainWindowParts
{
    wxTopLevelWindow& frame;
    DynamicParametersHostRIR& store;
    ParameterHistory& history;
    FilterRegistry& registry;
    wxString filterEntry;
    Preview* preview = nullptr;
    PreviewControlPanel* controlPanel = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    FoldPanel* column = nullptr;
    ArmedTools& tools;
    ControlPointOperations& points;
    ControlPointEdits& edits;
    ImageDisplay& display;
};
