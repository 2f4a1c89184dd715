/*
 * Builds a scrolling stack of foldable areas. FoldPanel owns a FoldPanelContWin whose vertical box
 * sizer holds, per area, a FoldPanelButton caption, an optional extra FoldPanelArea and the
 * content's FoldPanelArea. A caption click reaches OnCaptionClicked, which refits the scrolling
 * and sends a button event with the panel's id. The content window places its stack from the
 * panel's scroll position, and Draw paints the strip below the content window when that window is
 * shorter than the panel.
 */
#include "widgets/containers/FoldPanel.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "widgets/containers/FoldPanelArea.h"
#include "widgets/containers/FoldPanelButton.h"
#include "widgets/containers/ScrollBarDark.h"
#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/SkinPalette.h"

FoldPanelContWin::FoldPanelContWin(FoldPanel* owner)
    : wxPanel(owner, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel"),
      owner_(owner)
{
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
}

// Places the stack at its minimum height, shifted up by the scroll position; example: scroll 30
// with a 400-high stack in a 200-high window puts it at y -30.
bool FoldPanelContWin::Layout()
{
    wxSizer* stack = GetSizer();
    if (!stack)
        return false;
    // One pixel per scroll unit.
    int offset = owner_->GetScrollPos(wxVERTICAL);
    const wxSize min = stack->GetMinSize();
    const wxSize size = GetSize();
    // A window tall enough for the whole stack ignores any leftover scroll position.
    if (size.y >= min.y)
        offset = 0;
    stack->SetDimension(0, -offset, size.x, min.y);
    return true;
}

// The stack is placed again from the panel's scroll position. The toolkit's own scrolling would
// move every child, hidden captions too, and GTK refuses to place a hidden widget.
void FoldPanelContWin::ScrollWindow(int, int, const wxRect*)
{
    Layout();
    Refresh();
}

void FoldPanelContWin::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    // The new height decides whether the scroll offset applies, so the stack is placed again after
    // every resize.
    Layout();
}

wxIMPLEMENT_DYNAMIC_CLASS(FoldPanel, wxPanel);

FoldPanel::FoldPanel(wxWindow* parent, int skinIndex, bool growing)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel",
           skinIndex, growing);
}

bool FoldPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name, int skinIndex, bool growing)
{
    skin_ = skinIndex;
    grow_ = growing;
    if (!ScrollPanel::Create(parent, id, pos, size, style, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    contentWindow_ = new FoldPanelContWin(this);
    stack_ = new wxBoxSizer(wxVERTICAL);
    contentWindow_->SetSizer(stack_);
    SetContent(contentWindow_);
    SetBackgroundColour(palette::PanelFace);
    // Minimum 240 pixels wide and one scroll bar's minimum length high until areas are added.
    SetSizeHints(240, ScrollBarDark::GetMinLength(), -1, -1);
    return true;
}

void FoldPanel::AddArea(const wxString& caption, wxWindow* content, bool foldable, wxWindow* extra,
                        const char* const* captionImageXpm, bool hideCaption)
{
    const wxImage* image = nullptr;
    if (captionImageXpm)
    {
        // Each image sits behind its own unique_ptr, so the pointer handed to the caption stays
        // valid when the vector grows.
        captionImages_.push_back(std::make_unique<wxImage>(captionImageXpm));
        image = captionImages_.back().get();
    }
    AddAreaCommon(caption, content, foldable, 0, 0, 0, 0, extra, image, hideCaption);
}

void FoldPanel::AddArea(const wxString& caption, wxWindow* content, bool foldable, int margin,
                        wxWindow* extra, const wxImage* captionImage, bool hideCaption)
{
    AddAreaCommon(caption, content, foldable, margin, margin, margin, margin, extra, captionImage,
                  hideCaption);
}

void FoldPanel::AddAreaCommon(const wxString& caption, wxWindow* content, bool foldable, int top, int left,
                              int right, int bottom, wxWindow* extra, const wxImage* captionImage,
                              bool hideCaption)
{
    // The area is made first because the caption holds it and shows or hides it.
    auto* area = new FoldPanelArea(contentWindow_, content, top, left, right, bottom, skin_);
    // A fresh id that cannot collide with the program's fixed ids.
    const wxWindowID id = wxWindow::NewControlId();
    auto* button = new FoldPanelButton(contentWindow_, id, caption, area, foldable, skin_, captionImage);
    lastButton_ = button;
    // Captions start at 0, so this shows the new area: every area starts open.
    button->SetExpanded(1);
    // The caption's button event propagates from the content window up to the panel; binding to
    // the fresh id routes that caption's clicks here.
    Bind(wxEVT_BUTTON, &FoldPanel::OnCaptionClicked, this, id);
    if (hideCaption)
        button->Hide();
    // Stack order per area: caption, optional extra area with the same margins, then the content's
    // area.
    stack_->Add(button, 0, wxEXPAND);
    if (extra)
        stack_->Add(new FoldPanelArea(contentWindow_, extra, top, left, right, bottom, skin_), 0, wxEXPAND);
    stack_->Add(area, 0, wxEXPAND);
    const wxSize min = stack_->GetMinSize();
    // Width covers the widest row plus a scroll bar; height is the whole stack when growing, else
    // one scroll bar's minimum length so the panel can scroll.
    SetSizeHints(min.x + ScrollBarDark::GetDefaultWidth(), grow_ ? min.y : ScrollBarDark::GetMinLength(), -1,
                 -1);
    contentWindow_->SetVirtualSize(min);
}

FoldPanelButton* FoldPanel::FindButton(wxWindow* content, bool nullMeansFirst) const
{
    if (!contentWindow_)
        return nullptr;
    for (wxWindow* child : contentWindow_->GetChildren())
    {
        // Children other than captions are skipped; a caption matches when its area, unwrapped to
        // its content, is the given window.
        auto* button = dynamic_cast<FoldPanelButton*>(child);
        if (!button)
            continue;
        wxWindow* held = button->GetArea();
        if (auto* area = dynamic_cast<FoldPanelArea*>(held))
            held = area->GetContent();
        // With nullMeansFirst a null content matches the first caption among the children.
        if (held == content || (nullMeansFirst && !content))
            return button;
    }
    return nullptr;
}

void FoldPanel::SetCaption(wxWindow* content, const wxString& text)
{
    if (FoldPanelButton* button = FindButton(content, false))
        button->SetLabel(text);
}

bool FoldPanel::IsExpanded(wxWindow* content) const
{
    const FoldPanelButton* button = FindButton(content, true);
    return button && button->IsExpanded();
}

void FoldPanel::Expand(wxWindow* content, bool expand)
{
    FoldPanelButton* button = FindButton(content, true);
    if (!button)
        return;
    button->SetExpanded(expand ? 1 : 0);
    RefitAfterToggle();
}

void FoldPanel::SetLabel(const wxString& text)
{
    // Only the most recently added caption is renamed.
    if (lastButton_)
        lastButton_->SetLabel(text);
}

void FoldPanel::SetValue(const wxString& key, std::int32_t type, const void*)
{
    if (type == ControlValueType::Int && key == "UpdateVirtualSize")
        Refit();
}

bool FoldPanel::GetValue(const wxString&, std::int32_t, void*)
{
    return false;
}

bool FoldPanel::Enable(bool enable)
{
    return ScrollPanel::Enable(enable);
}

void FoldPanel::OnCaptionClicked(wxCommandEvent&)
{
    // The caption's event ends here; the panel announces the fold with its own.
    RefitAfterToggle();
}

void FoldPanel::RefitAfterToggle()
{
    // With grow the minimum height first follows the stack after the fold, then the scrolling is
    // refitted and the parent lays the panel out at that height.
    if (grow_)
        SetSizeHints(-1, stack_->GetMinSize().y, -1, -1);
    Refit();
    if (grow_ && GetParent())
        GetParent()->Layout();
    // Sent through the panel's own handler after the layout, so listeners see the new sizes.
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetString(wxString());
    GetEventHandler()->ProcessEvent(event);
}

void FoldPanel::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const int before = GetSize().y;
    ScrollPanel::DoSetSize(x, y, width, height, sizeFlags);
    // Example: growing from 300 to 350 repaints row 299, where the old bottom line was; shrinking
    // to 250 repaints row 249.
    const int after = GetSize().y;
    const int contentWidth = contentWindow_ ? contentWindow_->GetSize().x : 0;
    // The strip below the content ends in a one-pixel line at the bottom edge.
    if (after > before)
        RefreshRect(wxRect(0, before - 1, contentWidth, 1), false);
    else if (after > 0 && after < before)
        RefreshRect(wxRect(0, after - 1, contentWidth, 1), false);
}

void FoldPanel::OnContentResized(const wxSize& oldSize, const wxSize& newSize)
{
    // The highlight line under the content moves with its bottom; two rows from the lower of the
    // old and new heights are repainted.
    RefreshRect(wxRect(0, std::min(oldSize.y, newSize.y), newSize.x, 2), false);
}

void FoldPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void FoldPanel::Draw(wxDC& dc) const
{
    if (!contentWindow_)
        return;
    const int g = contentWindow_->GetSize().y;
    const int cw = contentWindow_->GetSize().x;
    const int h = GetSize().y;
    if (g >= h)
        return;
    // Example: panel 300 high over content 280 gives s 20: highlight row 280, face rows 281 to
    // 298, shadow row 299 and the right edge column over all 20 rows.
    const int s = h - g;
    dc.SetPen(*wxTRANSPARENT_PEN);
    FillRect(dc, palette::PanelHighlight, 0, g, cw - 1, 1);
    if (s > 2)
        FillRect(dc, palette::PanelFace, 0, g + 1, cw - 1, s - 2);
    if (s > 1)
        FillRect(dc, palette::PanelShadow, 0, h - 1, cw - 1, 1);
    FillRect(dc, palette::PanelRightEdge, cw - 1, g, 1, s);
}

// clang-format off
wxBEGIN_EVENT_TABLE(FoldPanelContWin, wxPanel)
    EVT_MOUSEWHEEL(FoldPanelContWin::OnMouseWheel)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(FoldPanel, ScrollPanel)
    EVT_PAINT(FoldPanel::OnPaint)
wxEND_EVENT_TABLE()
    // clang-format on
