/*
 * Implements the combo box of the control-point panels on top of ComboBox, whose constructor gets
 * a final true, and gives it its own popup. SetValue either commits an index or refills the list
 * through Refill, which keeps the committed index when the new list still has it. The list rows
 * are owner-drawn in three steps: OnMeasureItem sets row heights, OnDrawBackground fills the row
 * and lays the skinned bar on the current line, and OnDrawItem writes the text and puts the dot on
 * the committed item. The closed control is painted by the popup, and base-class drawing handles
 * the control-painting pass.
 */
#include "widgets/containers/IconicComboBox.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "widgets/art/iconic_highlight_cap_left_1x18.xpm"
#include "widgets/art/iconic_highlight_cap_right_1x18.xpm"
#include "widgets/art/iconic_highlight_gradient_1x18.xpm"
#include "widgets/art/iconic_marker_5x5.xpm"
#include "widgets/art/iconic_marker_highlight_5x6.xpm"
#include "widgets/containers/IconicComboBoxPopup.h"
#include "widgets/containers/ItemListText.h"
#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/SkinBitmaps.h"

IconicComboBox::IconicComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                               const wxArrayString& choices, int appearance, bool sizeToWidest,
                               const wxString& name)
    : ComboBox(parent, id, value, choices, appearance, sizeToWidest, wxDefaultPosition, wxDefaultSize, name,
               true)
{
    // The drawing methods use these bitmaps, so they are loaded once, while the control is built.
    InitHighlightSkin();
}

void IconicComboBox::InitHighlightSkin()
{
    MakeAlphaBitmap(leftCap_, iconic_highlight_cap_left_1x18_xpm, 1.0);
    MakeAlphaBitmap(rightCap_, iconic_highlight_cap_right_1x18_xpm, 1.0);
    // The gradient stays a wxImage because StretchRows stretches it over the width between the two
    // caps.
    gradient_ = wxImage(iconic_highlight_gradient_1x18_xpm);
    MakeAlphaBitmap(marker_, iconic_marker_5x5_xpm, 1.0);
    MakeAlphaBitmap(highlightedMarker_, iconic_marker_highlight_5x6_xpm, 1.0);
}

ComboBoxPopup* IconicComboBox::MakePopup() const
{
    return new IconicComboBoxPopup;
}

int IconicComboBox::AddItem(const wxString& text)
{
    return Append(text);
}

void IconicComboBox::SetValue(const wxString&, std::int32_t type, const void* value)
{
    switch (type)
    {
    case ControlValueType::Int:
    {
        // The value must point at a 32-bit integer; Select is skipped when that index is already
        // committed.
        const int index = *static_cast<const std::int32_t*>(value);
        if (index != GetSelection())
            Select(index);
        break;
    }
    case ControlValueType::Utf8Text:
        // Text that is not UTF-8 decodes to nothing and empties the list.
        Refill(SplitItemList(wxString::FromUTF8(static_cast<const char*>(value))));
        break;
    case ControlValueType::StringList:
        Refill(*static_cast<const wxArrayString*>(value));
        break;
    default:
        break;
    }
}

bool IconicComboBox::GetValue(const wxString&, std::int32_t type, void* value)
{
    if (type != ControlValueType::Int)
        return false;
    *static_cast<std::int32_t*>(value) = GetSelection();
    return true;
}

bool IconicComboBox::Enable(bool enable)
{
    return ComboBox::Enable(enable);
}

void IconicComboBox::Refill(const wxArrayString& items)
{
    // Read before Clear, which drops the selection. Example: committed 3, refilled with two items,
    // so 3 is no longer below the count and no item is committed again.
    const int committed = GetSelection();
    Clear();
    for (const wxString& item : items)
        AddItem(item);
    if (committed != wxNOT_FOUND && committed < static_cast<int>(GetCount()))
        SetSelection(committed);
}

void IconicComboBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    // The font is set first, and the popup paints the closed control over the whole client
    // rectangle.
    GetPopupControl()->PaintComboControl(dc, GetClientRect());
}

wxCoord IconicComboBox::OnMeasureItem(size_t item) const
{
    // A row is the text height plus 5, or the gradient height if that is more. Example: character
    // height 15 and gradient 18 give a base of 20, so the first row is 30, middle rows 20 and the
    // last 24; a single item gets 30, since that case is tested first.
    const int base = std::max(GetCharHeight() + 5, gradient_.GetHeight());
    const int count = static_cast<int>(GetCount());
    if (count == 1 || item == 0)
        return base + 10;
    return static_cast<int>(item) == count - 1 ? base + 4 : base;
}

void IconicComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // The closed control's background is left to the base class.
    if (flags & wxODCB_PAINTING_CONTROL)
    {
        ComboBox::OnDrawBackground(dc, rect, item, flags);
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Row f is filled with the list colour; row r supplies the bar's right end and the frame.
    const RowRects rows = GetRowRects(rect, item);
    const wxRect& f = rows.f;
    FillRect(dc, GetColour(ListBackground), f.x, f.y, f.width, f.height);
    const wxString text = GetString(item);
    // The bar goes only on the current line, and only for an item that has text and no at-sign.
    if (item == GetCurrentLine() && !text.empty() && text.find('@') == wxString::npos)
    {
        // The bar is as tall as its gradient from the top of the row, whatever the row's height.
        const int capWidth = leftCap_.GetWidth();
        dc.DrawBitmap(leftCap_, f.x + 2, f.y, true);
        dc.DrawBitmap(rightCap_, rows.r.GetRight() - rightCap_.GetWidth(), f.y, true);
        // The stretch runs from the end of the left cap to the start of the right cap; both caps
        // are taken to be as wide as the left one.
        StretchRows(dc, gradient_, f.x + 2 + capWidth, f.y, rows.r.GetRight() - (f.x + 2) - 2 * capWidth);
    }
    // The frame is drawn last so it stays above the fill and the bar.
    DrawRowFrame(dc, rows.r, item);
}

void IconicComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (flags & wxODCB_PAINTING_CONTROL)
    {
        ComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    const wxString text = GetString(item);
    if (text.empty())
        return;
    dc.SetFont(GetFont());
    int top = 0;
    int height = 0;
    GetTextBox(rect, item, top, height);
    const int charHeight = dc.GetCharHeight();
    // Centres the text in its box; for example, a box height of 30 and a character height of 14
    // move the top down by 8.
    top += (height - charHeight) / 2;
    dc.SetTextForeground(RowColour(item));
    // The text starts 15 pixels in, which leaves room for the dot centred at 7.
    dc.DrawText(text, rect.x + 15, top);
    if (item == GetSelection())
    {
        // Only the committed item gets a dot, in its highlighted form when that item is also the
        // current line.
        const wxBitmap& dot = item == GetCurrentLine() ? highlightedMarker_ : marker_;
        // A one-space item keeps its dot clear of the row's left edge.
        const int centre = text == " " ? 19 : 7;
        // The dot is centred on x = rect.x + centre and on the middle of the text line.
        dc.DrawBitmap(dot, rect.x + centre - dot.GetWidth() / 2, top + charHeight / 2 - dot.GetHeight() / 2,
                      true);
    }
}
