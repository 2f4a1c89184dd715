#pragma once

#include "preview/PreviewCodes.h"

class wxConfigBase;

// The tools of the panel's buttons; Released releases every tool button but keeps the tool.
enum class PreviewPanelTool
{
    Released = -1,
    Arrow = 0,
    ZoomOut = 1,
    ZoomIn = 2,
    Hand = 3,
};

// The preview's state that the tool panel keeps between runs, and the mappings between its
// controls and the preview's codes. Keys that end in "Default" hold -1 (take the saved value) or
// a fixed preference that the settings dialog writes; the panel never writes them.
struct PreviewPanelSettings
{
    PreviewZoomMode zoomMode = PreviewZoomMode::Fit; // fraction or fit
    int scaleNum = 1, scaleDen = 1;
    PreviewViewMode viewMode = PreviewViewMode::Effect;
    int appearance = 1; // frame-skin set 0, 1 or 2
    PreviewPanelTool tool = PreviewPanelTool::Arrow;
    int filterBrowser = 1;
};

// Missing or out-of-range values fall back to what a fresh installation shows; without a
// configuration everything has its default.
PreviewPanelSettings ReadPreviewPanelSettings(const wxConfigBase* config, int layoutKind);
// Writes the saved keys; the original view (0) is saved as the edited one. The caller flushes.
void SavePreviewPanelSettings(wxConfigBase* config, const PreviewPanelSettings& settings, bool filterBrowser);

// Views of the first split or separator segment and beyond: the Preview check box has no say there.
bool IsComparisonView(PreviewViewMode viewMode, int layoutKind);
int ViewSegmentOf(PreviewViewMode viewMode, int layoutKind);
// The view a segment of the view bar shows; the first segment shows the edited image only while
// the Preview check box is ticked.
PreviewViewMode ViewModeOfSegment(int segment, int layoutKind, bool showPreview);
PreviewTool PreviewToolOf(PreviewPanelTool panelTool);
