#include "preview/PreviewControlPanel.h"

#include <wx/confbase.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "preview/Preview.h"
#include "widgets/containers/ComboBox.h"
#include "widgets/controls/CheckBox.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/ToolBarButton.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/loc/Localize.h"

#include "preview/art/filter_hide_14x10.xpm"
#include "preview/art/filter_hide_on_14x10.xpm"
#include "preview/art/filter_images_14x10.xpm"
#include "preview/art/filter_images_on_14x10.xpm"
#include "preview/art/filter_text_14x10.xpm"
#include "preview/art/filter_text_on_14x10.xpm"
#include "preview/art/tool_arrow_14x14.xpm"
#include "preview/art/tool_arrow_on_14x14.xpm"
#include "preview/art/tool_hand_14x14.xpm"
#include "preview/art/tool_hand_on_14x14.xpm"
#include "preview/art/tool_light_14x14.xpm"
#include "preview/art/tool_light_on_14x14.xpm"
#include "preview/art/tool_panel_14x14.xpm"
#include "preview/art/tool_panel_hidden_14x14.xpm"
#include "preview/art/tool_zoom_in_14x14.xpm"
#include "preview/art/tool_zoom_in_on_14x14.xpm"
#include "preview/art/tool_zoom_out_14x14.xpm"
#include "preview/art/tool_zoom_out_on_14x14.xpm"
#include "preview/art/view_separator_14x10.xpm"
#include "preview/art/view_separator_on_14x10.xpm"
#include "preview/art/view_single_14x10.xpm"
#include "preview/art/view_single_on_14x10.xpm"
#include "preview/art/view_split_14x10.xpm"
#include "preview/art/view_split_horizontal_14x10.xpm"
#include "preview/art/view_split_horizontal_on_14x10.xpm"
#include "preview/art/view_split_on_14x10.xpm"
#include "preview/art/view_split_vertical_14x10.xpm"
#include "preview/art/view_split_vertical_on_14x10.xpm"

wxBEGIN_EVENT_TABLE(PreviewControlPanel, TopPanel)
    EVT_BUTTON(PreviewControlPanel::ID_ARROW, PreviewControlPanel::OnToolButton)
        EVT_BUTTON(PreviewControlPanel::ID_ZOOM_IN, PreviewControlPanel::OnToolButton)
            EVT_BUTTON(PreviewControlPanel::ID_ZOOM_OUT, PreviewControlPanel::OnToolButton)
                EVT_BUTTON(PreviewControlPanel::ID_HAND, PreviewControlPanel::OnToolButton)
                    EVT_BUTTON(PreviewControlPanel::ID_LIGHT, PreviewControlPanel::OnLight)
                        EVT_BUTTON(PreviewControlPanel::ID_PANEL, PreviewControlPanel::OnPanelButton)
                            EVT_BUTTON(PreviewControlPanel::ID_PANEL_ALT, PreviewControlPanel::OnPanelButton)
                                EVT_RADIOBOX(PreviewControlPanel::ID_VIEWS, PreviewControlPanel::OnViewBar)
                                    EVT_RADIOBOX(PreviewControlPanel::ID_FILTER_BROWSER,
                                                 PreviewControlPanel::OnFilterBrowserBar)
                                        EVT_COMBOBOX(PreviewControlPanel::ID_COLOUR_VIEW,
                                                     PreviewControlPanel::OnColourView)
                                            EVT_CHECKBOX(PreviewControlPanel::ID_PREVIEW_CHECK,
                                                         PreviewControlPanel::OnPreviewCheck)
                                                EVT_CHECKBOX(PreviewControlPanel::ID_PRINT_IMPRESSION,
                                                             PreviewControlPanel::OnPrintImpression)
                                                    wxEND_EVENT_TABLE()

                                                        namespace
{

    wxBitmap Icon(const char* const* xpm)
    {
        wxBitmap icon;
        MakeAlphaBitmap(icon, xpm, 1.0);
        return icon;
    }

    wxStaticText* Label(wxWindow * parent, const char* key)
    {
        auto* label = new wxStaticText(parent, wxID_ANY, Localize(key));
        label->SetForegroundColour(wxColour(173, 173, 173));
        label->SetFont(parent->GetFont());
        return label;
    }

} // namespace

PreviewControlPanel::PreviewControlPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, const wxString&, int imageMode, int layoutKind,
                                         bool filterBrowser, int colourViewSet, bool colourViewChoice,
                                         bool previewCheck, bool filterBrowserImages, bool printImpression)
    : TopPanel(parent, id, position, size, "toppanel"), m_hasFilterBrowser(filterBrowser),
      m_hasColourViewChoice(colourViewChoice), m_hasPreviewCheck(previewCheck),
      m_hasPrintImpression(printImpression), m_imageMode(imageMode), m_colourViewSet(colourViewSet),
      m_layoutKind(layoutKind)
{
    const PreviewPanelSettings settings = ReadPreviewPanelSettings(wxConfigBase::Get(false), layoutKind);
    m_zoomMode = settings.zoomMode;
    m_scaleNum = settings.scaleNum;
    m_scaleDen = settings.scaleDen;
    m_viewMode = settings.viewMode;
    m_appearance = settings.appearance;

    const bool normalBar = layoutKind == 1;
    const char* const* views[2][3] = {
        {view_single_14x10_xpm, normalBar ? view_split_14x10_xpm : view_split_vertical_14x10_xpm,
         normalBar ? view_separator_14x10_xpm : view_split_horizontal_14x10_xpm},
        {view_single_on_14x10_xpm, normalBar ? view_split_on_14x10_xpm : view_split_vertical_on_14x10_xpm,
         normalBar ? view_separator_on_14x10_xpm : view_split_horizontal_on_14x10_xpm}};
    for (int i = 0; i < 3; ++i)
    {
        m_viewIcons[i] = Icon(views[0][i]);
        m_viewSelectedIcons[i] = Icon(views[1][i]);
    }
    if (filterBrowser)
    {
        m_filterBrowserIcons[0] = Icon(filter_hide_14x10_xpm);
        m_filterBrowserSelectedIcons[0] = Icon(filter_hide_on_14x10_xpm);
        m_filterBrowserIcons[1] = Icon(filterBrowserImages ? filter_images_14x10_xpm : filter_text_14x10_xpm);
        m_filterBrowserSelectedIcons[1] =
            Icon(filterBrowserImages ? filter_images_on_14x10_xpm : filter_text_on_14x10_xpm);
    }

    BuildControls();
    SetSizer(BuildLayout());
    if (m_filterBrowserBar)
        m_filterBrowserBar->SelectAndNotify(settings.filterBrowser);
    SelectTool(settings.tool);
}

void PreviewControlPanel::BuildControls()
{
    m_viewsLabel = Label(this, "@CommonCtrl.PreviewControlPanel.Views.Label");
    if (m_hasColourViewChoice)
        m_modesLabel = Label(this, "@CommonCtrl.PreviewControlPanel.Modes.Label");
    auto tool = [this](int id, const char* const* icon, const char* const* highlighted, const char* tooltip)
    { return new ToolBarButton(this, id, Icon(icon), Icon(highlighted), Localize(tooltip)); };
    m_arrowButton = tool(ID_ARROW, tool_arrow_14x14_xpm, tool_arrow_on_14x14_xpm,
                         "@CommonCtrl.PreviewControlPanel.Tools.Arrow.Tooltip");
    m_loupePlusButton = tool(ID_ZOOM_IN, tool_zoom_in_14x14_xpm, tool_zoom_in_on_14x14_xpm,
                             "@CommonCtrl.PreviewControlPanel.Tools.LoupePlus.Tooltip");
    m_loupeMinusButton = tool(ID_ZOOM_OUT, tool_zoom_out_14x14_xpm, tool_zoom_out_on_14x14_xpm,
                              "@CommonCtrl.PreviewControlPanel.Tools.LoupeMinus.Tooltip");
    m_handButton = tool(ID_HAND, tool_hand_14x14_xpm, tool_hand_on_14x14_xpm,
                        "@CommonCtrl.PreviewControlPanel.Tools.Hand.Tooltip");
    m_lightButton = tool(ID_LIGHT, tool_light_14x14_xpm, tool_light_on_14x14_xpm,
                         "@CommonCtrl.PreviewControlPanel.Tools.Light.Tooltip");
    m_panelButtonAlt = tool(ID_PANEL_ALT, tool_panel_hidden_14x14_xpm, tool_panel_hidden_14x14_xpm,
                            "@CommonCtrl.PreviewControlPanel.Tools.Panel.Tooltip");
    m_panelButtonAlt->Hide();
    m_panelButton = tool(ID_PANEL, tool_panel_14x14_xpm, tool_panel_14x14_xpm,
                         "@CommonCtrl.PreviewControlPanel.Tools.Panel.Tooltip");

    wxArrayString viewTips;
    viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.Normal.Tooltip"));
    if (m_layoutKind == 1)
    {
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitView.Tooltip"));
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SepView.Tooltip"));
    }
    else
    {
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitVert.Tooltip"));
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitHoriz.Tooltip"));
    }
    m_viewBar = new RadioButtonBar(this, ID_VIEWS, 3, m_viewIcons, m_viewSelectedIcons, viewTips);
    m_viewBar->SetSelection(ViewSegmentOf(m_viewMode, m_layoutKind));

    if (m_hasFilterBrowser && m_layoutKind == 1)
    {
        wxArrayString tips;
        tips.Add(Localize("@RIRHost.PreviewControlPanel.Views.FilterbrowserHide.Tooltip"));
        tips.Add(Localize("@RIRHost.PreviewControlPanel.Views.FilterbrowserTextView.Tooltip"));
        m_filterBrowserBar = new RadioButtonBar(this, ID_FILTER_BROWSER, 2, m_filterBrowserIcons,
                                                m_filterBrowserSelectedIcons, tips);
    }
    if (m_hasColourViewChoice)
    {
        wxArrayString choices;
        if (m_colourViewSet == 1)
        {
            choices.Add(Localize("@CommonCtrl.Colour.Original"));
            choices.Add(wxString()); // a separator line
            choices.Add(Localize("@CommonCtrl.Colour.EffectOverlay"));
            choices.Add(Localize("@CommonCtrl.Colour.EffectMask"));
        }
        m_colourViewChoice = new ComboBox(this, ID_COLOUR_VIEW, wxString(), choices, 0, false);
        if (!choices.empty())
            m_colourViewChoice->Select(m_firstColourIndex);
    }
    if (m_hasPrintImpression)
        m_printImpressionCheck =
            new CheckBox(this, ID_PRINT_IMPRESSION,
                         Localize("@RIRHost.PreviewControlPanel.PrintImpressionCheckbox.Label"), true);
    if (m_hasPreviewCheck)
    {
        m_previewCheck = new CheckBox(this, ID_PREVIEW_CHECK,
                                      Localize("@CommonCtrl.PreviewControlPanel.Preview.Label"), false);
        m_previewCheck->SetValue(m_showPreview);
        if (IsComparisonView(m_viewMode, m_layoutKind))
            m_previewCheck->Disable();
    }
}

wxBoxSizer* PreviewControlPanel::BuildLayout()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto add = [row](wxWindow* window, int border)
    {
        if (window)
            row->Add(window, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, border);
    };
    add(m_filterBrowserBar, 20);
    add(m_viewsLabel, 12);
    add(m_viewBar, 8);
    add(m_previewCheck, 60);
    add(m_modesLabel, 60);
    add(m_colourViewChoice, 8);
    add(m_printImpressionCheck, 68);
    row->AddStretchSpacer(1);
    add(m_arrowButton, 8);
    add(m_handButton, 2);
    add(m_loupePlusButton, 8);
    add(m_loupeMinusButton, 2);
    add(m_lightButton, 8);
    add(m_panelButton, 2);
    add(m_panelButtonAlt, 2);
    row->AddSpacer(10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(3);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(2);
    return column;
}

void PreviewControlPanel::SelectTool(PreviewPanelTool tool)
{
    const bool released = tool == PreviewPanelTool::Released;
    if (!released)
        m_tool = tool;
    ToolBarButton* buttons[] = {m_arrowButton, m_loupeMinusButton, m_loupePlusButton, m_handButton};
    for (int i = 0; i < 4; ++i)
    {
        buttons[i]->SetValue(i == static_cast<int>(tool));
        buttons[i]->SetHighlighted(i == static_cast<int>(tool));
    }
    if (m_preview && !released)
        m_preview->SetTool(PreviewToolOf(tool));
    Forward(wxEVT_COMMAND_ENTER, static_cast<int>(tool));
}

void PreviewControlPanel::TogglePanelButton()
{
    const bool altShown = m_panelButtonAlt->IsShown();
    m_panelButtonAlt->Show(!altShown);
    m_panelButton->Show(altShown);
}

void PreviewControlPanel::SetPreviewEnabled(bool enabled)
{
    if (m_previewCheck)
        m_previewCheck->SetValue(enabled);
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, ID_PREVIEW_CHECK);
    event.SetInt(enabled);
    OnPreviewCheck(event);
}

void PreviewControlPanel::GetScale(int* num, int* den) const
{
    const bool fraction = m_zoomMode == PreviewZoomMode::Fraction;
    if (num)
        *num = fraction ? m_scaleNum : 0;
    if (den)
        *den = fraction ? m_scaleDen : 0;
}

void PreviewControlPanel::SetScale(int num, int den)
{
    m_scaleNum = num;
    m_scaleDen = den;
}

int PreviewControlPanel::GetAppearance() const
{
    return m_appearance == 1 || m_appearance == 2 ? m_appearance : 0;
}

void PreviewControlPanel::EnableSoftproofChoices(bool enable)
{
    if (!m_colourViewChoice)
        return;
    const int selection = m_colourViewChoice->GetSelection();
    m_colourViewChoice->EnableItem(m_overlayIndex, enable);
    if (m_imageMode != 2)
        m_colourViewChoice->EnableItem(m_overlayIndex + 1, enable);
    const bool onSwitched =
        selection == m_overlayIndex || (m_imageMode != 2 && selection == m_overlayIndex + 1);
    if (!enable && onSwitched)
    {
        m_colourViewChoice->Select(m_firstColourIndex);
        ApplyColourView(m_firstColourIndex);
        Layout();
    }
}

void PreviewControlPanel::SaveSettings()
{
    PreviewPanelSettings settings;
    settings.zoomMode = m_zoomMode;
    settings.scaleNum = m_scaleNum;
    settings.scaleDen = m_scaleDen;
    settings.viewMode = m_viewMode;
    settings.appearance = m_appearance;
    settings.tool = m_tool;
    settings.filterBrowser = m_filterBrowserBar ? m_filterBrowserBar->GetSelection() : 1;
    SavePreviewPanelSettings(wxConfigBase::Get(false), settings, m_filterBrowserBar != nullptr);
}

wxSize PreviewControlPanel::GetMinSize() const
{
    wxSize size = GetSizer() ? GetSizer()->GetMinSize() : TopPanel::GetMinSize();
    if (m_colourViewChoice)
        size.x += m_colourViewChoice->GetWidestItemWidth() - m_colourViewChoice->GetSize().x;
    return size;
}

void PreviewControlPanel::Forward(wxEventType type, int value)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(value);
    GetEventHandler()->ProcessEvent(event);
}

void PreviewControlPanel::OnToolButton(wxCommandEvent& event)
{
    // Button ids and panel tools differ: zoom in is button 1 but tool 2.
    using enum PreviewPanelTool;
    static constexpr PreviewPanelTool toolOfButton[] = {Arrow, ZoomIn, ZoomOut, Hand};
    SelectTool(toolOfButton[event.GetId()]);
}

void PreviewControlPanel::OnLight(wxCommandEvent&)
{
    if (!m_preview)
        return;
    m_appearance = (m_appearance + 1) % 3;
    m_preview->ApplySkin(m_appearance, false);
}

void PreviewControlPanel::OnPanelButton(wxCommandEvent&)
{
    TogglePanelButton();
    Layout();
    // The main window hears it from the preview and shows or hides its side panels.
    if (m_preview)
        m_preview->NotifyPanelButton();
}

void PreviewControlPanel::ApplyViewMode()
{
    if (m_preview)
        m_preview->SetViewMode(m_viewMode);
}

void PreviewControlPanel::ApplyColourView(int selection)
{
    if (!m_preview)
        return;
    // Entries of the first set: the overlay and the mask of the effect; all others the picture.
    const int colourView = m_colourViewSet != 1 ? 0 : selection == 2 ? 18 : selection == 3 ? 15 : 0;
    m_preview->SetColourView(colourView);
}

void PreviewControlPanel::OnViewBar(wxCommandEvent& event)
{
    m_viewMode = ViewModeOfSegment(event.GetInt(), m_layoutKind, m_showPreview);
    if (m_previewCheck)
        m_previewCheck->Enable(!IsComparisonView(m_viewMode, m_layoutKind));
    ApplyViewMode();
}

void PreviewControlPanel::OnFilterBrowserBar(wxCommandEvent& event)
{
    Forward(wxEVT_COMMAND_RADIOBOX_SELECTED, event.GetInt());
}

void PreviewControlPanel::OnColourView(wxCommandEvent& event)
{
    ApplyColourView(event.GetInt());
    Layout();
    Forward(wxEVT_COMMAND_COMBOBOX_SELECTED, event.GetInt());
}

void PreviewControlPanel::OnPreviewCheck(wxCommandEvent& event)
{
    m_showPreview = event.GetInt() != 0;
    if (m_viewMode == PreviewViewMode::Effect && !m_showPreview)
        m_viewMode = PreviewViewMode::Original;
    else if (m_viewMode == PreviewViewMode::Original && m_showPreview)
        m_viewMode = PreviewViewMode::Effect;
    ApplyViewMode();
}

void PreviewControlPanel::OnPrintImpression(wxCommandEvent& event)
{
    Forward(wxEVT_COMMAND_CHECKBOX_CLICKED, event.GetInt());
}
