#pragma once

class wxConfigBase;

// The preview's state that the tool panel keeps between runs, and the mappings between its
// controls and the preview's codes. Keys that end in "Default" hold -1 (take the saved value) or
// a fixed preference that the settings dialog writes; the panel never writes them.
struct PreviewPanelSettings
{
    int zoomMode = 1; // 0 fraction, 1 fit
    int scaleNum = 1, scaleDen = 1;
    int viewMode = 1;
    int appearance = 1; // frame-skin set 0, 1 or 2
    int tool = 0;       // panel tool: 0 arrow, 1 zoom out, 2 zoom in, 3 hand
    int filterBrowser = 1;
};

// Missing or out-of-range values fall back to what a fresh installation shows; without a
// configuration everything has its default.
PreviewPanelSettings ReadPreviewPanelSettings(const wxConfigBase* config, int layoutKind);
// Writes the saved keys; the original view (0) is saved as the edited one. The caller flushes.
void SavePreviewPanelSettings(wxConfigBase* config, const PreviewPanelSettings& settings, bool filterBrowser);

// Views of the first split or separator segment and beyond: the Preview check box has no say there.
bool IsComparisonView(int viewMode, int layoutKind);
int ViewSegmentOf(int viewMode, int layoutKind);
// The view a segment of the view bar shows; the first segment shows the edited image only while
// the Preview check box is ticked.
int ViewModeOfSegment(int segment, int layoutKind, bool showPreview);
// The preview's tool (1 hand, 2 arrow, 3 zoom in, 4 zoom out) for a panel tool.
int PreviewToolOf(int panelTool);
