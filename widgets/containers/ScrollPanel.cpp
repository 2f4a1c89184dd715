#include "widgets/containers/ScrollPanel.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "widgets/containers/ScrollBarDark.h"

bool ScrollPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    bar = new ScrollBarDark(this, wxID_ANY, 100, 10);
    bar->Hide();
    return true;
}

void ScrollPanel::SetContent(wxWindow* window)
{
    content = window;
    scrolled = 0;
}

void ScrollPanel::Refit()
{
    if (!content)
        return;
    const wxSize oldSize = content->GetSize();
    content->SetVirtualSize(ContentMinSize());
    LayoutChildren();
    Layout();
    OnContentResized(oldSize, content->GetSize());
}

void ScrollPanel::OnContentResized(const wxSize&, const wxSize&) {}

void ScrollPanel::SetScrollbar(int orient, int position, int thumb, int range, bool refresh)
{
    if (orient != wxVERTICAL || !bar)
        return;
    if (thumb < range && range != 0)
    {
        if (!bar->IsShown())
            bar->Show();
        bar->SetScrollbar(position, thumb, range, refresh);
    }
    else if (bar->IsShown())
        bar->Hide(); // keeps its values; showing it again brings fresh ones
}

void ScrollPanel::SetScrollPos(int orient, int position, bool refresh)
{
    if (orient == wxVERTICAL && bar)
        bar->SetThumbPosition(position, refresh);
}

int ScrollPanel::GetScrollPos(int orient) const
{
    return orient == wxVERTICAL && bar ? bar->GetThumbPosition() : 0;
}

int ScrollPanel::GetScrollThumb(int orient) const
{
    return orient == wxVERTICAL && bar ? bar->GetThumbSize() : 0;
}

int ScrollPanel::GetScrollRange(int orient) const
{
    return orient == wxVERTICAL && bar ? bar->GetRange() : 0;
}

bool ScrollPanel::Layout()
{
    AdjustScrollbars();
    LayoutChildren();
    return true;
}

void ScrollPanel::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    Layout();
}

wxSize ScrollPanel::ContentMinSize() const
{
    if (!content)
        return wxSize(0, 0);
    return content->GetSizer() ? content->GetSizer()->GetMinSize() : content->GetMinSize();
}

void ScrollPanel::LayoutChildren()
{
    if (!bar)
        return;
    const wxSize size = GetSize();
    const wxSize min = ContentMinSize();
    if (bar->IsShown())
    {
        const int barWidth = bar->GetMinWidth();
        if (content)
            content->SetSize(0, 0, size.x - barWidth, std::min(min.y, size.y));
        bar->SetSize(size.x - barWidth, 0, barWidth, size.y);
    }
    else if (content)
        content->SetSize(0, 0, size.x, min.y);
}

void ScrollPanel::AdjustScrollbars()
{
    // One unit per pixel: the range is the content's minimum height, the thumb the visible height.
    const int range = ContentMinSize().y;
    const int visibleHeight = GetSize().y;
    const int position = std::clamp(scrolled, 0, std::max(0, range - visibleHeight));
    SetScrollbar(wxVERTICAL, position, visibleHeight, range, true);
    ScrollContentTo(position);
}

void ScrollPanel::ScrollContentTo(int position)
{
    if (position == scrolled)
        return;
    SetScrollPos(wxVERTICAL, position, true);
    if (content)
        content->ScrollWindow(0, scrolled - position);
    scrolled = position;
}

void ScrollPanel::OnScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL)
        return;
    const int maxPosition = std::max(0, ContentMinSize().y - GetSize().y);
    ScrollContentTo(std::clamp(event.GetPosition(), 0, maxPosition));
}

void ScrollPanel::OnPageChanged(wxBookCtrlEvent& event)
{
    Refit();
    Refresh(true);
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(ScrollPanel, wxPanel)
    EVT_SCROLLWIN_THUMBTRACK(ScrollPanel::OnScroll)
    EVT_SCROLLWIN_THUMBRELEASE(ScrollPanel::OnScroll)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, ScrollPanel::OnPageChanged)
    EVT_ERASE_BACKGROUND(ScrollPanel::OnEraseBackground)
    EVT_MOUSEWHEEL(ScrollPanel::OnMouseWheel)
wxEND_EVENT_TABLE()
    // clang-format on
