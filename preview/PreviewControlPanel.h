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

    // Reads the state from the process-wide configuration; the name is ignored.
    PreviewControlPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                        const wxString& name, int imageMode, int layoutKind, bool filterBrowser,
                        int colourViewSet, bool colourViewChoice, bool previewCheck, bool filterBrowserImages,
                        bool printImpression);

    // The preview the panel drives; operations on it wait until it is attached.
    void SetPreview(Preview* preview) { m_preview = preview; }
    // The parent hears the tool as a notification.
    void SelectTool(PreviewPanelTool tool);
    void RestoreTool() { SelectTool(m_tool); }
    PreviewPanelTool GetTool() const { return m_tool; }
    void TogglePanelButton();
    // Shows the edited image or the original, as the Preview check box does; the check box
    // follows, so a key can switch it too.
    void SetPreviewEnabled(bool enabled);
    void TogglePreview() { SetPreviewEnabled(!m_showPreview); }
    PreviewViewMode GetViewMode() const { return m_viewMode; }
    PreviewZoomMode GetZoomMode() const { return m_zoomMode; }
    void SetZoomMode(PreviewZoomMode mode) { m_zoomMode = mode; }
    // 0/0 unless a zoom fraction is in force; either pointer may be null.
    void GetScale(int* num, int* den) const;
    void SetScale(int num, int den);
    int GetAppearance() const;
    void SetImageModeValue(int mode) { m_imageMode = mode; }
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

    Preview* m_preview = nullptr;
    PreviewViewMode m_viewMode = PreviewViewMode::Effect;
    PreviewZoomMode m_zoomMode = PreviewZoomMode::Fit;
    int m_scaleNum = 1, m_scaleDen = 1;
    int m_appearance = 1;
    bool m_showPreview = true;
    bool m_hasFilterBrowser;
    wxBitmap m_viewIcons[3], m_viewSelectedIcons[3];
    wxBitmap m_filterBrowserIcons[2], m_filterBrowserSelectedIcons[2];
    wxStaticText* m_viewsLabel = nullptr;
    wxStaticText* m_modesLabel = nullptr;
    RadioButtonBar* m_viewBar = nullptr;
    RadioButtonBar* m_filterBrowserBar = nullptr;
    ToolBarButton* m_arrowButton = nullptr;
    ToolBarButton* m_loupePlusButton = nullptr;
    ToolBarButton* m_loupeMinusButton = nullptr;
    ToolBarButton* m_handButton = nullptr;
    ToolBarButton* m_lightButton = nullptr;
    ToolBarButton* m_panelButtonAlt = nullptr;
    ToolBarButton* m_panelButton = nullptr;
    bool m_hasColourViewChoice;
    bool m_hasPreviewCheck;
    bool m_hasPrintImpression;
    ComboBox* m_colourViewChoice = nullptr;
    CheckBox* m_previewCheck = nullptr;
    CheckBox* m_printImpressionCheck = nullptr;
    int m_firstColourIndex = 0;
    int m_overlayIndex = 2;
    PreviewPanelTool m_tool = PreviewPanelTool::Arrow;
    int m_imageMode;
    int m_colourViewSet;
    int m_layoutKind;

    wxDECLARE_EVENT_TABLE();
};
