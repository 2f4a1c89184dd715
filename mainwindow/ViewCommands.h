#pragma once

#include <vector>

#include <wx/event.h>

#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"

class ControlPointOperations;
class ImageDisplay;
class Preview;
class PreviewControlPanel;
class RIRHostFilterControlPointArea;
class wxTopLevelWindow;
class wxWindow;
struct HostCallbacks;

// What the view commands work through: the window's, which outlive them.
struct ViewCommandParts
{
    wxTopLevelWindow& frame;
    Preview* preview = nullptr;
    PreviewControlPanel* controlPanel = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    ControlPointOperations& points;
    ImageDisplay& display;
};

// The view's commands, from accelerators and the preview's notices: the zoom, the panel's tool,
// full screen, the slider set, the side panels and the preview switch.
class ViewCommands
{
public:
    // sidePanels: what Tab hides so that the preview takes the whole window; the first one's
    // visibility decides.
    ViewCommands(ViewCommandParts parts, std::vector<wxWindow*> sidePanels, const HostCallbacks* callbacks);

    void OnZoom(wxCommandEvent& event);
    // A, H and Z: the arrow, the hand, and the zoom tool, whose direction flips on each press.
    void OnPreviewMode(wxCommandEvent& event);
    // Leaving full screen, the size is set once to the smallest so that the layout is computed anew.
    void OnToggleFullScreen(wxCommandEvent& event);
    void OnToggleSliderSet(wxCommandEvent& event);
    void OnTogglePreview(wxCommandEvent& event);
    void OnLogFileName(wxCommandEvent& event);
    // Tab: the preview takes the whole window, or gives the side elements back.
    void ToggleSidePanels();
    // The panel shows the preview's new zoom; below 100 % the navigator is a loupe.
    void OnPreviewZoomChanged(PreviewZoomMode mode, const ZoomFraction& zoom);

private:
    ViewCommandParts parts_;
    std::vector<wxWindow*> sidePanels_;
    const HostCallbacks* callbacks_;
};
