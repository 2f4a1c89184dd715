#pragma once

#include <wx/bitmap.h>

#include "preview/PreviewPanelSettings.h"
#include "widgets/controls/TopPanel.h"

class CheckBox;
class Preview;
class ComboBox;
class RadioButtonBar;
class ToolBarButton;
class wxBoxSizer;
class wxStaticText;

// Which controls the strip has, and how its view bar is laid out.
struct PreviewPanelOptions
{
    int imageMode = 0;
    int layoutKind = 1; // 1: the normal bar of single, split and separator views
    bool filterBrowser = false;
    bool filterBrowserImages = false; // the filter browser's images button, instead of its text one
    bool colourViewChoice = false;
    int colourViewSet = 1;
    bool previewCheck = false;
    bool printImpression = false;
};

// The strip above the main preview: the view choice, the Preview check box, the preview tools,
// the frame-skin button (Light) and the pair of buttons that hide and show the side panels. It
// keeps the zoom, view, skin and tool state between runs.
class PreviewControlPanel : public TopPanel
{
public:
    // Control ids, fixed so that the owner can tell the controls apart.
    enum
    {
        ID_ARROW = 0,
        ID_ZOOM_IN = 1,
        ID_ZOOM_OUT = 2,
        ID_HAND = 3,
        ID_LIGHT = 4,
        ID_PANEL = 5,
        ID_PANEL_ALT = 6,
        ID_VIEWS = 7,
        ID_FILTER_BROWSER = 8,
        ID_COLOUR_VIEW = 9,
        ID_PREVIEW_CHECK = 10,
        ID_PRINT_IMPRESSION = 11,
    };

    // Reads the state from the process-wide configuration.
    PreviewControlPanel(wxWindow* parent, wxWindowID id, const PreviewPanelOptions& options);

    // The preview the panel drives; operations on it wait until it is attached.
    void SetPreview(Preview* preview) { preview_ = preview; }
    // The parent hears the tool as a notification.
    void SelectTool(PreviewPanelTool tool);
    void RestoreTool() { SelectTool(tool_); }
    PreviewPanelTool GetTool() const { return tool_; }
    void TogglePanelButton();
    // Shows the edited image or the original, as the Preview check box does; the check box
    // follows, so a key can switch it too.
    void SetPreviewEnabled(bool enabled);
    void TogglePreview() { SetPreviewEnabled(!showPreview_); }
    PreviewViewMode GetViewMode() const { return viewMode_; }
    PreviewZoomMode GetZoomMode() const { return zoomMode_; }
    void SetZoomMode(PreviewZoomMode mode) { zoomMode_ = mode; }
    // 0/0 unless a zoom fraction is in force; either pointer may be null.
    void GetScale(int* num, int* den) const;
    void SetScale(int num, int den);
    int GetAppearance() const;
    void SetImageModeValue(int mode) { imageMode_ = mode; }
    void EnableSoftproofChoices(bool enable);
    // Writes into the process-wide configuration without flushing it.
    void SaveSettings();
    wxSize GetMinSize() const override;

private:
    void BuildControls();
    wxBoxSizer* BuildLayout();
    // The colour view of an entry of the colour-view choice.
    void ApplyColourView(int selection);
    void ApplyViewMode();

    void OnToolButton(wxCommandEvent& event);
    void OnLight(wxCommandEvent& event);
    void OnPanelButton(wxCommandEvent& event);
    void OnViewBar(wxCommandEvent& event);
    void OnFilterBrowserBar(wxCommandEvent& event);
    void OnColourView(wxCommandEvent& event);
    void OnPreviewCheck(wxCommandEvent& event);
    void OnPrintImpression(wxCommandEvent& event);
    // Hands a copy of the event with the panel's id to the panel's own handler, so that it
    // travels up to the parent.
    void Forward(wxEventType type, int value);

    Preview* preview_ = nullptr;
    PreviewViewMode viewMode_ = PreviewViewMode::Effect;
    PreviewZoomMode zoomMode_ = PreviewZoomMode::Fit;
    int scaleNum_ = 1, scaleDen_ = 1;
    int appearance_ = 1;
    bool showPreview_ = true;
    bool hasFilterBrowser_;
    wxBitmap viewIcons_[3], viewSelectedIcons_[3];
    wxBitmap filterBrowserIcons_[2], filterBrowserSelectedIcons_[2];
    wxStaticText* viewsLabel_ = nullptr;
    wxStaticText* modesLabel_ = nullptr;
    RadioButtonBar* viewBar_ = nullptr;
    RadioButtonBar* filterBrowserBar_ = nullptr;
    ToolBarButton* arrowButton_ = nullptr;
    ToolBarButton* loupePlusButton_ = nullptr;
    ToolBarButton* loupeMinusButton_ = nullptr;
    ToolBarButton* handButton_ = nullptr;
    ToolBarButton* lightButton_ = nullptr;
    ToolBarButton* panelButtonAlt_ = nullptr;
    ToolBarButton* panelButton_ = nullptr;
    bool hasColourViewChoice_;
    bool hasPreviewCheck_;
    bool hasPrintImpression_;
    ComboBox* colourViewChoice_ = nullptr;
    CheckBox* previewCheck_ = nullptr;
    CheckBox* printImpressionCheck_ = nullptr;
    int firstColourIndex_ = 0;
    int overlayIndex_ = 2;
    PreviewPanelTool tool_ = PreviewPanelTool::Arrow;
    int imageMode_;
    int colourViewSet_;
    int layoutKind_;

    wxDECLARE_EVENT_TABLE();
};
