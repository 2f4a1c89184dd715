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
    : stripHeight(Skin().leftCap.GetHeight() + Skin().leftFoot.GetHeight() + 2)
{
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "control");
    LayoutTabs();
}

HorizontalRoundEdgeControl::~HorizontalRoundEdgeControl() = default;

void HorizontalRoundEdgeControl::AppendTab(const wxString& label, bool select)
{
    auto tab = std::make_unique<TabItem>(label);
    const int index = GetTabCount();
    RenderTabLabel(*tab);
    tabs.push_back(std::move(tab));
    LayoutTabs();
    RefreshRect(stripRect, true);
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
    if (container)
        container->SelectPage(index);
}

void HorizontalRoundEdgeControl::SelectTab(int index)
{
    if (index == selected || index < 0 || index >= GetTabCount())
        return;
    const int old = selected;
    if (old >= 0)
        RefreshRect(tabs[old]->GetRect().Inflate(2, 0), false);
    selected = index;
    LayoutTabs();
    RefreshRect(tabs[index]->GetRect().Inflate(2, 0), false);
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
    for (const auto& tab : tabs)
        widths.push_back(tab->GetBitmap().IsOk() ? tab->GetBitmap().GetWidth() : 0);
    const TabStripLayout layout = LayoutTabStrip(GetClientSize().x, stripHeight, widths, selected);
    stripRect = layout.stripRect;
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->SetRect(layout.tabRects[i]);
}

wxColour HorizontalRoundEdgeControl::GetParentBackgroundColour() const
{
    return EffectiveBackgroundColour(this);
}

wxSize HorizontalRoundEdgeControl::DoGetBestSize() const
{
    // Narrower than its insets the strip has no room for tabs, not a negative width.
    return wxSize(std::max(0, stripRect.width), stripRect.height);
}

void HorizontalRoundEdgeControl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (GetClientSize() != before)
    {
        LayoutTabs();
        Refresh(false);
    }
}

void HorizontalRoundEdgeControl::UpdateHover(const wxPoint& point)
{
    if (!stripRect.Contains(point))
    {
        hover = -1;
        return;
    }
    if (hover >= 0 && hover < GetTabCount() && tabs[hover]->GetRect().Contains(point))
        return;
    hover = -1;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        if (tabs[i]->GetRect().Contains(point))
        {
            hover = i;
            return;
        }
    }
}

void HorizontalRoundEdgeControl::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const int hoverBefore = hover;
    if ((event.LeftDown() && !pressed) || (event.LeftUp() && pressed) || event.Moving() || event.Dragging())
        UpdateHover(point);

    if (event.LeftDown() && !pressed)
    {
        if (hover >= 0)
        {
            CaptureMouse();
            pressed = true;
            pressedIndex = hover;
            RefreshRect(stripRect, false);
        }
        event.Skip();
    }
    else if (event.LeftUp() && pressed)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed = false;
        // Down and up on the same tab picks it.
        if (hover >= 0 && hover == pressedIndex)
            SelectTabAndPage(hover);
        RefreshRect(stripRect, false);
    }
    else if (event.Moving() || event.Dragging())
    {
        if (hover != hoverBefore)
            RefreshRect(stripRect, false);
    }
    else if (event.Leaving())
    {
        hover = -1;
        RefreshRect(stripRect, false);
    }
    else
        event.Skip();
}

void HorizontalRoundEdgeControl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    pressed = false;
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
    const int h = stripHeight;
    dc.SetPen(*wxTRANSPARENT_PEN);
    FillRect(dc, GetParentBackgroundColour(), 0, 0, client.x, h - 2);
    FillRect(dc, palette::TabRowLine, 0, h - 2, client.x, 1);
    FillRect(dc, palette::TabRowShadow, 0, h - 1, client.x, 1);
    FillRect(dc, palette::TabRowFace, 0, h, client.x, client.y - h);

    const int lw = skin.leftCap.GetWidth();
    const int rw = skin.rightCap.GetWidth();
    for (int i = 0; i < GetTabCount(); ++i)
    {
        const wxRect& r = tabs[i]->GetRect();
        FillRect(dc, palette::TabTopLine, r.x + lw, r.y, r.width - lw - rw, 1);
        FillRect(dc, palette::TabFace, r.x + lw, r.y + 1, r.width - lw - rw, r.height - 1);
        dc.DrawBitmap(skin.leftCap, r.x, r.y, true);
        dc.DrawBitmap(skin.rightCap, r.x + r.width - rw, r.y, true);
        if (i == selected)
        {
            dc.DrawBitmap(skin.leftFoot, r.x + lw - skin.leftFoot.GetWidth(), r.y + skin.leftCap.GetHeight(),
                          true);
            dc.DrawBitmap(skin.rightFoot, r.x + r.width - rw, r.y + skin.rightCap.GetHeight(), true);
        }
        if (tabs[i]->GetBitmap().IsOk())
            dc.DrawBitmap(tabs[i]->GetBitmap(), r.x + 4, r.y + 6, true);
    }
}
