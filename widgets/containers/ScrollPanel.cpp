/*
 * Scrolls one content window vertically inside a panel, one unit per pixel, with a skinned bar
 * along the right edge. Each resize or Layout first recomputes the scroll model in
 * AdjustScrollbars, which shows or hides the bar, and then LayoutChildren places the bar and the
 * content. The bar's thumb events come back through OnScroll, and ScrollContentTo moves the
 * content's children and records the offset in scrolled_.
 */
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
    bar_ = new ScrollBarDark(this, wxID_ANY, 100, 10);
    bar_->Hide();
    return true;
}

void ScrollPanel::SetContent(wxWindow* window)
{
    content_ = window;
    scrolled_ = 0;
}

void ScrollPanel::Refit()
{
    if (!content_)
        return;
    const wxSize oldSize = content_->GetSize();
    // The virtual size is set before the layout passes, so the scroll range follows the new
    // minimum height.
    content_->SetVirtualSize(ContentMinSize());
    LayoutChildren();
    Layout();
    OnContentResized(oldSize, content_->GetSize());
}

// Does nothing here; subclasses can react to the content's change of size.
void ScrollPanel::OnContentResized(const wxSize&, const wxSize&) {}

void ScrollPanel::SetScrollbar(int orient, int position, int thumb, int range, bool refresh)
{
    if (orient != wxVERTICAL || !bar_)
        return;
    // The bar shows only when part of the content is hidden: thumb 300 of range 800 shows it, and
    // 200 of 200 hides it.
    if (thumb < range && range != 0)
    {
        if (!bar_->IsShown())
            bar_->Show();
        bar_->SetScrollbar(position, thumb, range, refresh);
    }
    else if (bar_->IsShown())
        bar_->Hide(); // keeps its values; showing it again brings fresh ones
}

void ScrollPanel::SetScrollPos(int orient, int position, bool refresh)
{
    if (orient == wxVERTICAL && bar_)
        bar_->SetThumbPosition(position, refresh);
}

int ScrollPanel::GetScrollPos(int orient) const
{
    return orient == wxVERTICAL && bar_ ? bar_->GetThumbPosition() : 0;
}

int ScrollPanel::GetScrollThumb(int orient) const
{
    return orient == wxVERTICAL && bar_ ? bar_->GetThumbSize() : 0;
}

int ScrollPanel::GetScrollRange(int orient) const
{
    return orient == wxVERTICAL && bar_ ? bar_->GetRange() : 0;
}

bool ScrollPanel::Layout()
{
    // The bar's visibility must be settled before the children are placed, because it decides the
    // content's width.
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
    if (!content_)
        return wxSize(0, 0);
    return content_->GetSizer() ? content_->GetSizer()->GetMinSize() : content_->GetMinSize();
}

void ScrollPanel::LayoutChildren()
{
    if (!bar_)
        return;
    const wxSize size = GetSize();
    const wxSize min = ContentMinSize();
    if (bar_->IsShown())
    {
        const int barWidth = bar_->GetMinWidth();
        if (content_)
            content_->SetSize(0, 0, size.x - barWidth, std::min(min.y, size.y));
        bar_->SetSize(size.x - barWidth, 0, barWidth, size.y);
    }
    else if (content_)
        content_->SetSize(0, 0, size.x, min.y);
}

void ScrollPanel::AdjustScrollbars()
{
    // One unit per pixel: the range is the content's minimum height, the thumb the visible height.
    const int range = ContentMinSize().y;
    const int visibleHeight = GetSize().y;
    // Example: content 800 high in a panel 300 high clamps scrolled_ to 0..500; if the content
    // shrinks to 200, the position falls to 0 and the children scroll back.
    const int position = std::clamp(scrolled_, 0, std::max(0, range - visibleHeight));
    SetScrollbar(wxVERTICAL, position, visibleHeight, range, true);
    ScrollContentTo(position);
}

void ScrollPanel::ScrollContentTo(int position)
{
    if (position == scrolled_)
        return;
    SetScrollPos(wxVERTICAL, position, true);
    // Moving from 0 to 50 scrolls the children by -50, that is, upward.
    if (content_)
        content_->ScrollWindow(0, scrolled_ - position);
    scrolled_ = position;
}

void ScrollPanel::OnScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL)
        return;
    const int maxPosition = std::max(0, ContentMinSize().y - GetSize().y);
    // Clamped to the scrollable height, as in AdjustScrollbars.
    ScrollContentTo(std::clamp(event.GetPosition(), 0, maxPosition));
}

void ScrollPanel::OnPageChanged(wxBookCtrlEvent& event)
{
    Refit();
    Refresh(true);
    // Skipped so that the event goes on to parent windows after the refit.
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
