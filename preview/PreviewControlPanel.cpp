/*
 * Builds the preview's top bar of view, filter-browser and colour-view choices, checks and tool
 * buttons, and keeps the zoom, view mode, appearance and tool it shows. The constructor reads the
 * stored settings, builds the icons, then the controls, then the sizer, and last applies the
 * stored filter-browser choice and tool. Handlers turn clicks into calls on the attached preview,
 * skipped while preview_ is null, and into command events that Forward sends through the panel's
 * own handler. SaveSettings writes the same fields back.
 */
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
#include "widgets/draw/SkinPalette.h"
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

// The four tool ids share OnToolButton, which maps the id to a tool, and both panel buttons share
// OnPanelButton.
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

    // Every icon of the panel is made here, so all of them come from MakeAlphaBitmap with the same
    // factor 1.0.
    wxBitmap Icon(const char* const* xpm)
    {
        wxBitmap icon;
        MakeAlphaBitmap(icon, xpm, 1.0);
        return icon;
    }

    // The label takes the parent's font rather than its default one, so labels match the rest of
    // the bar.
    wxStaticText* Label(wxWindow * parent, const char* key)
    {
        auto* label = new wxStaticText(parent, wxID_ANY, Localize(key));
        label->SetForegroundColour(palette::DarkPanelLabel);
        label->SetFont(parent->GetFont());
        return label;
    }

} // namespace

PreviewControlPanel::PreviewControlPanel(wxWindow* parent, wxWindowID id, const PreviewPanelOptions& options)
    : TopPanel(parent, id, wxDefaultPosition, wxDefaultSize, "toppanel"),
      hasFilterBrowser_(options.filterBrowser), hasColourViewChoice_(options.colourViewChoice),
      hasPreviewCheck_(options.previewCheck), hasPrintImpression_(options.printImpression),
      imageMode_(options.imageMode), colourViewSet_(options.colourViewSet), layoutKind_(options.layoutKind)
{
    // wxConfigBase::Get(false) returns the current configuration without creating one. The stored
    // values seed the fields before any control is built, since BuildControls reads viewMode_.
    const PreviewPanelSettings settings = ReadPreviewPanelSettings(wxConfigBase::Get(false), layoutKind_);
    zoomMode_ = settings.zoomMode;
    scaleNum_ = settings.scaleNum;
    scaleDen_ = settings.scaleDen;
    viewMode_ = settings.viewMode;
    appearance_ = settings.appearance;

    // Layout kind 1 gets single, split and separator segments; any other kind gets single,
    // vertical split and horizontal split, matching the tooltips BuildControls adds. Row 0 holds
    // the plain icons, row 1 the selected ones.
    const bool normalBar = layoutKind_ == 1;
    const char* const* views[2][3] = {
        {view_single_14x10_xpm, normalBar ? view_split_14x10_xpm : view_split_vertical_14x10_xpm,
         normalBar ? view_separator_14x10_xpm : view_split_horizontal_14x10_xpm},
        {view_single_on_14x10_xpm, normalBar ? view_split_on_14x10_xpm : view_split_vertical_on_14x10_xpm,
         normalBar ? view_separator_on_14x10_xpm : view_split_horizontal_on_14x10_xpm}};
    for (int i = 0; i < 3; ++i)
    {
        viewIcons_[i] = Icon(views[0][i]);
        viewSelectedIcons_[i] = Icon(views[1][i]);
    }
    // These icons are built whenever the filter browser is on, though BuildControls makes its bar
    // only for layout kind 1; the second segment shows images or text according to
    // options.filterBrowserImages.
    if (hasFilterBrowser_)
    {
        filterBrowserIcons_[0] = Icon(filter_hide_14x10_xpm);
        filterBrowserSelectedIcons_[0] = Icon(filter_hide_on_14x10_xpm);
        filterBrowserIcons_[1] =
            Icon(options.filterBrowserImages ? filter_images_14x10_xpm : filter_text_14x10_xpm);
        filterBrowserSelectedIcons_[1] =
            Icon(options.filterBrowserImages ? filter_images_on_14x10_xpm : filter_text_on_14x10_xpm);
    }

    // Order matters: the icon arrays must exist before BuildControls hands them to RadioButtonBar,
    // and the controls before BuildLayout places them.
    BuildControls();
    SetSizer(BuildLayout());
    // SelectAndNotify raises the bar's event, so OnFilterBrowserBar forwards the stored choice to
    // whoever listens to this panel.
    if (filterBrowserBar_)
        filterBrowserBar_->SelectAndNotify(settings.filterBrowser);
    // Called last, so the stored tool lights its button and is forwarded once every control
    // exists.
    SelectTool(settings.tool);
}

void PreviewControlPanel::BuildControls()
{
    viewsLabel_ = Label(this, "@CommonCtrl.PreviewControlPanel.Views.Label");
    if (hasColourViewChoice_)
        modesLabel_ = Label(this, "@CommonCtrl.PreviewControlPanel.Modes.Label");
    auto tool = [this](int id, const char* const* icon, const char* const* highlighted, const char* tooltip)
    { return new ToolBarButton(this, id, Icon(icon), Icon(highlighted), Localize(tooltip)); };
    arrowButton_ = tool(ID_ARROW, tool_arrow_14x14_xpm, tool_arrow_on_14x14_xpm,
                        "@CommonCtrl.PreviewControlPanel.Tools.Arrow.Tooltip");
    loupePlusButton_ = tool(ID_ZOOM_IN, tool_zoom_in_14x14_xpm, tool_zoom_in_on_14x14_xpm,
                            "@CommonCtrl.PreviewControlPanel.Tools.LoupePlus.Tooltip");
    loupeMinusButton_ = tool(ID_ZOOM_OUT, tool_zoom_out_14x14_xpm, tool_zoom_out_on_14x14_xpm,
                             "@CommonCtrl.PreviewControlPanel.Tools.LoupeMinus.Tooltip");
    handButton_ = tool(ID_HAND, tool_hand_14x14_xpm, tool_hand_on_14x14_xpm,
                       "@CommonCtrl.PreviewControlPanel.Tools.Hand.Tooltip");
    lightButton_ = tool(ID_LIGHT, tool_light_14x14_xpm, tool_light_on_14x14_xpm,
                        "@CommonCtrl.PreviewControlPanel.Tools.Light.Tooltip");
    panelButtonAlt_ = tool(ID_PANEL_ALT, tool_panel_hidden_14x14_xpm, tool_panel_hidden_14x14_xpm,
                           "@CommonCtrl.PreviewControlPanel.Tools.Panel.Tooltip");
    // The two panel buttons take turns: only panelButton_ shows at first, and TogglePanelButton
    // swaps them.
    panelButtonAlt_->Hide();
    panelButton_ = tool(ID_PANEL, tool_panel_14x14_xpm, tool_panel_14x14_xpm,
                        "@CommonCtrl.PreviewControlPanel.Tools.Panel.Tooltip");

    wxArrayString viewTips;
    viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.Normal.Tooltip"));
    if (layoutKind_ == 1)
    {
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitView.Tooltip"));
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SepView.Tooltip"));
    }
    else
    {
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitVert.Tooltip"));
        viewTips.Add(Localize("@CommonCtrl.PreviewControlPanel.Views.SplitHoriz.Tooltip"));
    }
    viewBar_ = new RadioButtonBar(this, ID_VIEWS, 3, viewIcons_, viewSelectedIcons_, viewTips);
    // The stored view mode picks the segment through ViewSegmentOf with this layout kind.
    viewBar_->SetSelection(ViewSegmentOf(viewMode_, layoutKind_));

    if (hasFilterBrowser_ && layoutKind_ == 1)
    {
        wxArrayString tips;
        tips.Add(Localize("@RIRHost.PreviewControlPanel.Views.FilterbrowserHide.Tooltip"));
        tips.Add(Localize("@RIRHost.PreviewControlPanel.Views.FilterbrowserTextView.Tooltip"));
        filterBrowserBar_ = new RadioButtonBar(this, ID_FILTER_BROWSER, 2, filterBrowserIcons_,
                                               filterBrowserSelectedIcons_, tips);
    }
    if (hasColourViewChoice_)
    {
        wxArrayString choices;
        // Only set 1 has entries; any other set leaves the combo empty and unselected. Index 1 is
        // the blank separator, so entries 2 and 3 are the overlay and mask that ApplyColourView
        // maps.
        if (colourViewSet_ == 1)
        {
            choices.Add(Localize("@CommonCtrl.Colour.Original"));
            choices.Add(wxString()); // a separator line
            choices.Add(Localize("@CommonCtrl.Colour.EffectOverlay"));
            choices.Add(Localize("@CommonCtrl.Colour.EffectMask"));
        }
        colourViewChoice_ = new ComboBox(this, ID_COLOUR_VIEW, wxString(), choices, 0, false);
        if (!choices.empty())
            colourViewChoice_->Select(firstColourIndex_);
    }
    if (hasPrintImpression_)
        printImpressionCheck_ =
            new CheckBox(this, ID_PRINT_IMPRESSION,
                         Localize("@RIRHost.PreviewControlPanel.PrintImpressionCheckbox.Label"), true);
    if (hasPreviewCheck_)
    {
        previewCheck_ = new CheckBox(this, ID_PREVIEW_CHECK,
                                     Localize("@CommonCtrl.PreviewControlPanel.Preview.Label"), false);
        previewCheck_->SetValue(showPreview_);
        // The check starts disabled in comparison views, and OnViewBar keeps its enabled state in
        // step with the mode.
        if (IsComparisonView(viewMode_, layoutKind_))
            previewCheck_->Disable();
    }
}

wxBoxSizer* PreviewControlPanel::BuildLayout()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Null controls are skipped, so an optional control leaves no gap; border is the left margin
    // before each control, for example 60 pixels before the preview check.
    auto add = [row](wxWindow* window, int border)
    {
        if (window)
            row->Add(window, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, border);
    };
    add(filterBrowserBar_, 20);
    add(viewsLabel_, 12);
    add(viewBar_, 8);
    add(previewCheck_, 60);
    add(modesLabel_, 60);
    add(colourViewChoice_, 8);
    add(printImpressionCheck_, 68);
    // The stretch spacer pushes the tool buttons to the right edge, where they end 10 pixels short
    // of it.
    row->AddStretchSpacer(1);
    add(arrowButton_, 8);
    add(handButton_, 2);
    add(loupePlusButton_, 8);
    add(loupeMinusButton_, 2);
    add(lightButton_, 8);
    add(panelButton_, 2);
    add(panelButtonAlt_, 2);
    row->AddSpacer(10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    // The row sits 3 pixels below the top and 2 above the bottom.
    column->AddSpacer(3);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(2);
    return column;
}

void PreviewControlPanel::SelectTool(PreviewPanelTool tool)
{
    // Released changes neither tool_ nor the preview's tool, but it still resets the buttons and
    // is forwarded.
    const bool released = tool == PreviewPanelTool::Released;
    if (!released)
        tool_ = tool;
    // The button order follows the tool values: 0 lights the arrow, 1 the loupe minus, 2 the loupe
    // plus and 3 the hand; any other value leaves all four off.
    ToolBarButton* buttons[] = {arrowButton_, loupeMinusButton_, loupePlusButton_, handButton_};
    for (int i = 0; i < 4; ++i)
    {
        buttons[i]->SetValue(i == static_cast<int>(tool));
        buttons[i]->SetHighlighted(i == static_cast<int>(tool));
    }
    if (preview_ && !released)
        preview_->Tools().SetTool(PreviewToolOf(tool));
    // Forwarded as wxEVT_COMMAND_ENTER with the tool's value, also during construction.
    Forward(wxEVT_COMMAND_ENTER, static_cast<int>(tool));
}

void PreviewControlPanel::TogglePanelButton()
{
    // Each call shows the hidden button and hides the shown one, so one of the pair stays visible.
    const bool altShown = panelButtonAlt_->IsShown();
    panelButtonAlt_->Show(!altShown);
    panelButton_->Show(altShown);
}

void PreviewControlPanel::SetPreviewEnabled(bool enabled)
{
    if (previewCheck_)
        previewCheck_->SetValue(enabled);
    // The handler is called directly rather than through an event, so the view mode follows even
    // when there is no preview check.
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, ID_PREVIEW_CHECK);
    event.SetInt(enabled);
    OnPreviewCheck(event);
}

void PreviewControlPanel::GetScale(int* num, int* den) const
{
    // In Fit or PrintSize mode both come back 0; either pointer may be null.
    const bool fraction = zoomMode_ == PreviewZoomMode::Fraction;
    if (num)
        *num = fraction ? scaleNum_ : 0;
    if (den)
        *den = fraction ? scaleDen_ : 0;
}

void PreviewControlPanel::SetScale(int num, int den)
{
    // Stores the fraction only; zoomMode_ and the preview stay as they are, and the values reach
    // the configuration on SaveSettings.
    scaleNum_ = num;
    scaleDen_ = den;
}

int PreviewControlPanel::GetAppearance() const
{
    // Any stored value other than 1 or 2 reads as 0.
    return appearance_ == 1 || appearance_ == 2 ? appearance_ : 0;
}

void PreviewControlPanel::EnableSoftproofChoices(bool enable)
{
    if (!colourViewChoice_)
        return;
    const int selection = colourViewChoice_->GetSelection();
    // overlayIndex_ and the entry after it are switched together; in image mode 2 only the
    // overlayIndex_ entry changes.
    colourViewChoice_->EnableItem(overlayIndex_, enable);
    if (imageMode_ != 2)
        colourViewChoice_->EnableItem(overlayIndex_ + 1, enable);
    const bool onSwitched = selection == overlayIndex_ || (imageMode_ != 2 && selection == overlayIndex_ + 1);
    // When the selected entry is the one being disabled, the combo falls back to firstColourIndex_
    // and the preview is given that view.
    if (!enable && onSwitched)
    {
        colourViewChoice_->Select(firstColourIndex_);
        ApplyColourView(firstColourIndex_);
        Layout();
    }
}

void PreviewControlPanel::SaveSettings()
{
    PreviewPanelSettings settings;
    settings.zoomMode = zoomMode_;
    settings.scaleNum = scaleNum_;
    settings.scaleDen = scaleDen_;
    settings.viewMode = viewMode_;
    settings.appearance = appearance_;
    settings.tool = tool_;
    // Without a bar, 1 is stored, and SavePreviewPanelSettings is told whether a bar exists.
    settings.filterBrowser = filterBrowserBar_ ? filterBrowserBar_->GetSelection() : 1;
    SavePreviewPanelSettings(wxConfigBase::Get(false), settings, filterBrowserBar_ != nullptr);
}

wxSize PreviewControlPanel::GetMinSize() const
{
    wxSize size = GetSizer() ? GetSizer()->GetMinSize() : TopPanel::GetMinSize();
    // The combo's current width is swapped for its widest entry: a widest entry of 140 and a
    // current width of 100 give 40 more pixels, so the panel asks for room for the longest text.
    if (colourViewChoice_)
        size.x += colourViewChoice_->GetWidestItemWidth() - colourViewChoice_->GetSize().x;
    return size;
}

void PreviewControlPanel::Forward(wxEventType type, int value)
{
    // The event carries the panel's id, not the control's, with the value in its int; the panel's
    // own handler processes it, and as a command event it then travels up to the parents.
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
    // The table is indexed by button id, so ID_ARROW, ID_ZOOM_IN, ID_ZOOM_OUT and ID_HAND must be
    // 0 to 3 in that order.
    SelectTool(toolOfButton[event.GetId()]);
}

void PreviewControlPanel::OnLight(wxCommandEvent&)
{
    if (!preview_)
        return;
    // Cycles 0, 1, 2, 0; with no preview attached, the click changes nothing.
    appearance_ = (appearance_ + 1) % 3;
    preview_->ApplySkin(appearance_, false);
}

void PreviewControlPanel::OnPanelButton(wxCommandEvent&)
{
    // Layout re-runs the sizer because the visible button of the pair has changed.
    TogglePanelButton();
    Layout();
    // The main window hears it from the preview and shows or hides its side panels.
    if (preview_)
        preview_->Notify(PreviewNotifyCode::PanelButton);
}

void PreviewControlPanel::ApplyViewMode()
{
    if (preview_)
        preview_->SetViewMode(viewMode_);
}

void PreviewControlPanel::ApplyColourView(int selection)
{
    if (!preview_)
        return;
    // Entries of the first set: the overlay and the mask of the effect; all others the picture.
    const int colourView = colourViewSet_ != 1 ? 0 : selection == 2 ? 18 : selection == 3 ? 15 : 0;
    preview_->SetColourView(colourView);
}

void PreviewControlPanel::OnViewBar(wxCommandEvent& event)
{
    // The segment maps back to a mode through ViewModeOfSegment, which also gets showPreview_; the
    // check stays enabled only outside comparison views.
    viewMode_ = ViewModeOfSegment(event.GetInt(), layoutKind_, showPreview_);
    if (previewCheck_)
        previewCheck_->Enable(!IsComparisonView(viewMode_, layoutKind_));
    ApplyViewMode();
}

void PreviewControlPanel::OnFilterBrowserBar(wxCommandEvent& event)
{
    Forward(wxEVT_COMMAND_RADIOBOX_SELECTED, event.GetInt());
}

void PreviewControlPanel::OnColourView(wxCommandEvent& event)
{
    ApplyColourView(event.GetInt());
    // Layout runs before the choice is forwarded, and listeners then get the selected index.
    Layout();
    Forward(wxEVT_COMMAND_COMBOBOX_SELECTED, event.GetInt());
}

void PreviewControlPanel::OnPreviewCheck(wxCommandEvent& event)
{
    showPreview_ = event.GetInt() != 0;
    // Only Original and Effect switch with the check: unticking in Effect gives Original, and
    // ticking in Original gives Effect. Any other mode is kept, and only showPreview_ changes,
    // which OnViewBar uses later.
    if (viewMode_ == PreviewViewMode::Effect && !showPreview_)
        viewMode_ = PreviewViewMode::Original;
    else if (viewMode_ == PreviewViewMode::Original && showPreview_)
        viewMode_ = PreviewViewMode::Effect;
    ApplyViewMode();
}

void PreviewControlPanel::OnPrintImpression(wxCommandEvent& event)
{
    // The print-impression state is only forwarded; the panel keeps no copy of it.
    Forward(wxEVT_COMMAND_CHECKBOX_CLICKED, event.GetInt());
}
