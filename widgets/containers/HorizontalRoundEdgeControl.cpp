/*
 * Draws a row of rounded tabs and selects them by mouse: each TabItem keeps its label as a bitmap,
 * LayoutTabStrip turns the bitmap widths, client width and selection into the strip and tab rects,
 * and Draw paints the row from cap and foot bitmaps. A press and release on the same tab selects
 * it and switches the attached container's page when there is one.
 */
#include "widgets/containers/HorizontalRoundEdgeControl.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "widgets/art/tab_cap_left_5x17.xpm"
#include "widgets/art/tab_cap_right_5x17.xpm"
#include "widgets/art/tab_foot_left_7x2.xpm"
#include "widgets/art/tab_foot_right_6x2.xpm"
#include "widgets/containers/BackgroundColour.h"
#include "widgets/containers/NotebookInterface.h"
#include "widgets/containers/SkinPainting.h"
#include "widgets/containers/TabStripLayout.h"
#include "widgets/draw/IconItem.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
struct TabSkin
{
    wxBitmap leftCap, rightCap, leftFoot, rightFoot;
};

const TabSkin& Skin()
{
    static const TabSkin skin{wxBitmap(tab_cap_left_5x17_xpm), wxBitmap(tab_cap_right_5x17_xpm),
                              wxBitmap(tab_foot_left_7x2_xpm), wxBitmap(tab_foot_right_6x2_xpm)};
    return skin;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(HorizontalRoundEdgeControl, wxControl)
    EVT_PAINT(HorizontalRoundEdgeControl::OnPaint)
    EVT_ERASE_BACKGROUND(HorizontalRoundEdgeControl::OnEraseBackground)
    EVT_MOUSE_EVENTS(HorizontalRoundEdgeControl::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(HorizontalRoundEdgeControl::OnMouseCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    HorizontalRoundEdgeControl::HorizontalRoundEdgeControl(wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style)
    : stripHeight_(Skin().leftCap.GetHeight() + Skin().leftFoot.GetHeight() + 2)
{
    // The border is always removed; the strip height, caps plus feet plus the two row lines, is
    // set before this first layout.
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "control");
    LayoutTabs();
}

HorizontalRoundEdgeControl::~HorizontalRoundEdgeControl() = default;

void HorizontalRoundEdgeControl::AppendTab(const wxString& label, bool select)
{
    auto tab = std::make_unique<TabItem>(label);
    const int index = GetTabCount();
    // The label bitmap must exist before LayoutTabs, which reads its width.
    RenderTabLabel(*tab);
    tabs_.push_back(std::move(tab));
    LayoutTabs();
    RefreshRect(stripRect_, true);
    if (select)
        SelectTabAndPage(index);
}

void HorizontalRoundEdgeControl::AddTab(const wxString& label)
{
    AppendTab(label, false);
}

void HorizontalRoundEdgeControl::SelectTabAndPage(int index)
{
    SelectTab(index);
    if (container_)
        container_->SelectPage(index);
}

void HorizontalRoundEdgeControl::SelectTab(int index)
{
    if (index == selected_ || index < 0 || index >= GetTabCount())
        return;
    const int old = selected_;
    if (old >= 0)
        RefreshRect(tabs_[old]->GetRect().Inflate(2, 0), false);
    selected_ = index;
    // Layout depends on the selection, so it runs before the new tab's rect is refreshed.
    LayoutTabs();
    RefreshRect(tabs_[index]->GetRect().Inflate(2, 0), false);
    // The first selection, from none, is silent; later ones send wxEVT_CHOICE with the new index.
    if (old >= 0)
    {
        wxCommandEvent event(wxEVT_CHOICE, GetId());
        event.SetInt(index);
        GetEventHandler()->ProcessEvent(event);
    }
}

void HorizontalRoundEdgeControl::RenderTabLabel(TabItem& tab) const
{
    const IconItem text(tab.GetLabel(), palette::TabText, GetFont(), false, 10.5, 4, 5, 6, false);
    tab.SetBitmap(text.GetBitmap());
}

void HorizontalRoundEdgeControl::LayoutTabs()
{
    std::vector<int> widths;
    for (const auto& tab : tabs_)
        widths.push_back(tab->GetBitmap().IsOk() ? tab->GetBitmap().GetWidth() : 0);
    const TabStripLayout layout = LayoutTabStrip(GetClientSize().x, stripHeight_, widths, selected_);
    stripRect_ = layout.stripRect;
    for (size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->SetRect(layout.tabRects[i]);
}

wxColour HorizontalRoundEdgeControl::GetParentBackgroundColour() const
{
    return EffectiveBackgroundColour(this);
}

wxSize HorizontalRoundEdgeControl::DoGetBestSize() const
{
    // Narrower than its insets the strip has no room for tabs, not a negative width.
    return wxSize(std::max(0, stripRect_.width), stripRect_.height);
}

void HorizontalRoundEdgeControl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    // Only a client-size change relays the tabs, and the repaint skips erasing since Draw fills
    // the whole client area.
    if (GetClientSize() != before)
    {
        LayoutTabs();
        Refresh(false);
    }
}

void HorizontalRoundEdgeControl::UpdateHover(const wxPoint& point)
{
    if (!stripRect_.Contains(point))
    {
        hover_ = -1;
        return;
    }
    // The hovered tab is kept while the point stays in it; otherwise every tab is scanned, and a
    // point between tabs hovers none.
    if (hover_ >= 0 && hover_ < GetTabCount() && tabs_[hover_]->GetRect().Contains(point))
        return;
    hover_ = -1;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        if (tabs_[i]->GetRect().Contains(point))
        {
            hover_ = i;
            return;
        }
    }
}

void HorizontalRoundEdgeControl::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const int hoverBefore = hover_;
    // Hover is recomputed only for the events acted on below, so a release after a drag sees the
    // tab under the pointer.
    if ((event.LeftDown() && !pressed_) || (event.LeftUp() && pressed_) || event.Moving() || event.Dragging())
        UpdateHover(point);

    if (event.LeftDown() && !pressed_)
    {
        // A press away from every tab starts nothing, but is still skipped like a press on a tab.
        if (hover_ >= 0)
        {
            CaptureMouse();
            pressed_ = true;
            pressedIndex_ = hover_;
            RefreshRect(stripRect_, false);
        }
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed_ = false;
        // Down and up on the same tab picks it.
        if (hover_ >= 0 && hover_ == pressedIndex_)
            SelectTabAndPage(hover_);
        RefreshRect(stripRect_, false);
    }
    else if (event.Moving() || event.Dragging())
    {
        if (hover_ != hoverBefore)
            RefreshRect(stripRect_, false);
    }
    else if (event.Leaving())
    {
        hover_ = -1;
        RefreshRect(stripRect_, false);
    }
    else
        event.Skip();
}

void HorizontalRoundEdgeControl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Clearing the press lets the next press start a new pick.
    pressed_ = false;
}

void HorizontalRoundEdgeControl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void HorizontalRoundEdgeControl::Draw(wxDC& dc) const
{
    const TabSkin& skin = Skin();
    const wxSize client = GetClientSize();
    const int h = stripHeight_;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Rows above the line take the parent's background so the gaps between tabs blend in; the two
    // bottom rows of the strip are a line and its shadow, and everything below is tab-row face.
    FillRect(dc, GetParentBackgroundColour(), 0, 0, client.x, h - 2);
    FillRect(dc, palette::TabRowLine, 0, h - 2, client.x, 1);
    FillRect(dc, palette::TabRowShadow, 0, h - 1, client.x, 1);
    FillRect(dc, palette::TabRowFace, 0, h, client.x, client.y - h);

    const int lw = skin.leftCap.GetWidth();
    const int rw = skin.rightCap.GetWidth();
    for (int i = 0; i < GetTabCount(); ++i)
    {
        const wxRect& r = tabs_[i]->GetRect();
        // Between the caps each tab gets a top line and face; the caps are drawn over its ends
        // with their masks.
        FillRect(dc, palette::TabTopLine, r.x + lw, r.y, r.width - lw - rw, 1);
        FillRect(dc, palette::TabFace, r.x + lw, r.y + 1, r.width - lw - rw, r.height - 1);
        dc.DrawBitmap(skin.leftCap, r.x, r.y, true);
        dc.DrawBitmap(skin.rightCap, r.x + r.width - rw, r.y, true);
        if (i == selected_)
        {
            // Only the selected tab gets feet, placed under the caps; the left foot ends at the
            // left cap's right edge.
            dc.DrawBitmap(skin.leftFoot, r.x + lw - skin.leftFoot.GetWidth(), r.y + skin.leftCap.GetHeight(),
                          true);
            dc.DrawBitmap(skin.rightFoot, r.x + r.width - rw, r.y + skin.rightCap.GetHeight(), true);
        }
        if (tabs_[i]->GetBitmap().IsOk())
            dc.DrawBitmap(tabs_[i]->GetBitmap(), r.x + 4, r.y + 6, true);
    }
}
