#include "preview/PreviewPanelSettings.h"

#include <wx/confbase.h>

namespace
{

int ReadInt(const wxConfigBase* config, const char* key, int fallback)
{
    long value = fallback;
    if (config)
        config->Read(key, &value, fallback);
    return static_cast<int>(value);
}

// The fixed preference under "<key>Default", or the saved value when it holds -1.
int ReadPreference(const wxConfigBase* config, const char* key, int fallback)
{
    const int preference = ReadInt(config, (wxString(key) + "Default").utf8_str(), -1);
    return preference != -1 ? preference : ReadInt(config, key, fallback);
}

} // namespace

bool IsComparisonView(int viewMode, int layoutKind)
{
    if (layoutKind == 1)
        return viewMode == 2 || viewMode == 3 || viewMode == 4 || viewMode == 6 || viewMode == 7 ||
               viewMode == 8;
    return viewMode == 6 || viewMode == 7 || viewMode == 8;
}

PreviewPanelSettings ReadPreviewPanelSettings(const wxConfigBase* config, int layoutKind)
{
    PreviewPanelSettings settings;
    const int zoomDefault = ReadInt(config, "ZoomDefault", -1);
    int zoom = zoomDefault;
    if (zoomDefault == -1)
    {
        zoom = ReadInt(config, "Zoom", 1);
        settings.scaleNum = ReadInt(config, "ScaleNum", 1);
        settings.scaleDen = ReadInt(config, "ScaleDenom", 1);
    }
    // A saved print-size mode comes back as fit.
    settings.zoomMode = zoom == 0 ? 0 : 1;
    if (settings.zoomMode == 1 || settings.scaleNum < 1 || settings.scaleDen < 1)
        settings.scaleNum = settings.scaleDen = 1;

    const int view = ReadPreference(config, "PreviewMode", 1);
    settings.viewMode = IsComparisonView(view, layoutKind) ? view : 1;

    const int appearance = ReadPreference(config, "Appearance", 1);
    settings.appearance = appearance == 1 || appearance == 2 ? appearance : 0;

    const int tool = ReadInt(config, "Tool", 0);
    settings.tool = tool >= 1 && tool <= 3 ? tool : 0;
    const int filterBrowser = ReadInt(config, "ShowFilterbrowser", 1);
    settings.filterBrowser = filterBrowser == 0 ? 0 : 1;
    return settings;
}

void SavePreviewPanelSettings(wxConfigBase* config, const PreviewPanelSettings& settings, bool filterBrowser)
{
    if (!config)
        return;
    config->Write("Zoom", static_cast<long>(settings.zoomMode));
    config->Write("ScaleNum", static_cast<long>(settings.scaleNum));
    config->Write("ScaleDenom", static_cast<long>(settings.scaleDen));
    config->Write("PreviewMode", static_cast<long>(settings.viewMode == 0 ? 1 : settings.viewMode));
    config->Write(
        "Appearance",
        static_cast<long>(settings.appearance == 1 || settings.appearance == 2 ? settings.appearance : 0));
    config->Write("Tool", static_cast<long>(settings.tool));
    if (filterBrowser)
        config->Write("ShowFilterbrowser", static_cast<long>(settings.filterBrowser));
}

int ViewSegmentOf(int viewMode, int layoutKind)
{
    if (layoutKind == 1)
        return viewMode >= 2 && viewMode <= 4 ? 2 : viewMode >= 6 && viewMode <= 8 ? 1 : 0;
    return viewMode == 6 ? 2 : viewMode == 7 ? 1 : 0;
}

int ViewModeOfSegment(int segment, int layoutKind, bool showPreview)
{
    if (segment == 1)
        return layoutKind == 1 ? 8 : 7;
    if (segment == 2)
        return layoutKind == 1 ? 4 : 6;
    return showPreview ? 1 : 0;
}

int PreviewToolOf(int panelTool)
{
    switch (panelTool)
    {
    case 1:
        return 4;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        return 2;
    }
}
