/*
 * Loads the tool panel's preview state from a wxConfigBase and stores it back, and maps between
 * the view bar's segments, the panel's tool buttons and the preview's view and tool codes. Reading
 * clamps each value back into range, so any configuration, or none, gives a usable state. Saving
 * writes the plain keys and leaves the "Default" preference keys as they are.
 */
#include "preview/PreviewPanelSettings.h"

#include <wx/confbase.h>

namespace
{

int ReadInt(const wxConfigBase* config, const char* key, int fallback)
{
    // A null configuration or a missing key gives the fallback; the long that is read is narrowed
    // to int.
    long value = fallback;
    if (config)
        config->Read(key, &value, fallback);
    return static_cast<int>(value);
}

// The fixed preference under "<key>Default", or the saved value when it holds -1.
int ReadPreference(const wxConfigBase* config, const char* key, int fallback)
{
    const int preference = ReadInt(config, (wxString(key) + "Default").utf8_str(), -1);
    // Only a -1 or a missing "<key>Default" lets the saved key count.
    return preference != -1 ? preference : ReadInt(config, key, fallback);
}

} // namespace

bool IsComparisonView(PreviewViewMode viewMode, int layoutKind)
{
    using enum PreviewViewMode;
    const bool lined =
        viewMode == SeparatorHorizontal || viewMode == SeparatorVertical || viewMode == SeparatorKept;
    // Every separator view counts; split views count only in layout kind 1.
    return lined || (layoutKind == 1 && IsSplitView(viewMode));
}

PreviewPanelSettings ReadPreviewPanelSettings(const wxConfigBase* config, int layoutKind)
{
    PreviewPanelSettings settings;
    // A fixed zoom preference skips the saved zoom and scale, so the scale stays at 1:1.
    const int zoomDefault = ReadInt(config, "ZoomDefault", -1);
    int zoom = zoomDefault;
    if (zoomDefault == -1)
    {
        zoom = ReadInt(config, "Zoom", 1);
        settings.scaleNum = ReadInt(config, "ScaleNum", 1);
        settings.scaleDen = ReadInt(config, "ScaleDenom", 1);
    }
    // A saved print-size mode comes back as fit.
    settings.zoomMode = zoom == 0 ? PreviewZoomMode::Fraction : PreviewZoomMode::Fit;
    // Fit ignores the scale, and a scale part below 1 cannot be used. For example, Zoom 0 with
    // ScaleNum 3 and ScaleDenom 0 gives a fraction of 1:1.
    if (settings.zoomMode == PreviewZoomMode::Fit || settings.scaleNum < 1 || settings.scaleDen < 1)
        settings.scaleNum = settings.scaleDen = 1;

    const auto view = static_cast<PreviewViewMode>(ReadPreference(config, "PreviewMode", 1));
    // Any view that is not a comparison view, the original included, starts as the edited one.
    settings.viewMode = IsComparisonView(view, layoutKind) ? view : PreviewViewMode::Effect;

    const int appearance = ReadPreference(config, "Appearance", 1);
    settings.appearance = appearance == 1 || appearance == 2 ? appearance : 0;

    const int tool = ReadInt(config, "Tool", 0);
    // Released (-1) and unknown codes start as Arrow.
    settings.tool = tool >= 1 && tool <= 3 ? static_cast<PreviewPanelTool>(tool) : PreviewPanelTool::Arrow;
    const int filterBrowser = ReadInt(config, "ShowFilterbrowser", 1);
    settings.filterBrowser = filterBrowser == 0 ? 0 : 1;
    return settings;
}

void SavePreviewPanelSettings(wxConfigBase* config, const PreviewPanelSettings& settings, bool filterBrowser)
{
    if (!config)
        return;
    // The mode's code is stored; reading turns it back into a fraction only when it is 0.
    config->Write("Zoom", static_cast<long>(settings.zoomMode));
    config->Write("ScaleNum", static_cast<long>(settings.scaleNum));
    config->Write("ScaleDenom", static_cast<long>(settings.scaleDen));
    const PreviewViewMode view =
        settings.viewMode == PreviewViewMode::Original ? PreviewViewMode::Effect : settings.viewMode;
    config->Write("PreviewMode", static_cast<long>(view));
    config->Write(
        "Appearance",
        static_cast<long>(settings.appearance == 1 || settings.appearance == 2 ? settings.appearance : 0));
    config->Write("Tool", static_cast<long>(settings.tool));
    // Without the flag a saved filter-browser value is left untouched.
    if (filterBrowser)
        config->Write("ShowFilterbrowser", static_cast<long>(settings.filterBrowser));
}

int ViewSegmentOf(PreviewViewMode viewMode, int layoutKind)
{
    using enum PreviewViewMode;
    // The range test relies on the codes from SeparatorHorizontal to SeparatorKept being
    // consecutive; ViewModeOfSegment maps each segment back.
    if (layoutKind == 1)
        return IsSplitView(viewMode)                                          ? 2
               : viewMode >= SeparatorHorizontal && viewMode <= SeparatorKept ? 1
                                                                              : 0;
    return viewMode == SeparatorHorizontal ? 2 : viewMode == SeparatorVertical ? 1 : 0;
}

PreviewViewMode ViewModeOfSegment(int segment, int layoutKind, bool showPreview)
{
    using enum PreviewViewMode;
    if (segment == 1)
        return layoutKind == 1 ? SeparatorKept : SeparatorVertical;
    if (segment == 2)
        return layoutKind == 1 ? SplitByShape : SeparatorHorizontal;
    // Segment 0 and any unknown segment.
    return showPreview ? Effect : Original;
}

PreviewTool PreviewToolOf(PreviewPanelTool panelTool)
{
    // Released and Arrow both give the arrow tool.
    switch (panelTool)
    {
    case PreviewPanelTool::ZoomOut:
        return PreviewTool::ZoomOut;
    case PreviewPanelTool::ZoomIn:
        return PreviewTool::ZoomIn;
    case PreviewPanelTool::Hand:
        return PreviewTool::Hand;
    default:
        return PreviewTool::Arrow;
    }
}
