/*
 * Draws and sizes a read-only owner-drawn combo box from a fixed-height bitmap skin, and draws its
 * list rows inside a frame whose first and last rows carry extra margins. Each constructor picks
 * the skin before Create, so the size overrides, which read skin_, already have it. The closed
 * control is painted through the popup's PaintComboControl, which calls back into OnDrawBackground
 * and OnDrawItem with the painting-control flag; list rows reach the same two hooks without that
 * flag. Selections can be forwarded to a linked notebook, and free functions search a window tree
 * for an open list.
 */
#include "widgets/containers/ComboBox.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "widgets/containers/BackgroundColour.h"
#include "widgets/containers/ComboBoxPopup.h"
#include "widgets/containers/NotebookInterface.h"
#include "widgets/containers/SkinPainting.h"

wxIMPLEMENT_DYNAMIC_CLASS(ComboBox, wxOwnerDrawnComboBox);

// clang-format off
wxBEGIN_EVENT_TABLE(ComboBox, wxOwnerDrawnComboBox)
    EVT_PAINT(ComboBox::ForwardPaint)
    EVT_CHAR(ComboBox::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    ComboBox::ComboBox()
{
    // Appearance 0 gives the dark skin. The enabled-flag list stays empty, so every item counts as
    // enabled.
    ApplyAppearance(0);
}

ComboBox::ComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxArrayString& choices,
                   int appearance, bool widest, const wxPoint& pos, const wxSize& size, const wxString& name,
                   bool hoverSelects)
{
    // ApplyAppearance resets selectOnHover_ to true, so the caller's choice has to be stored after
    // it.
    ApplyAppearance(appearance);
    sizeToWidest_ = widest;
    selectOnHover_ = hoverSelects;
    // There is one enabled flag per initial choice. Items appended later have no flag, count as
    // enabled, and are ignored by EnableItem.
    enabled_.assign(choices.size(), 1);
    // The style is fixed to read-only and borderless, whatever the caller passes, because the skin
    // bitmaps draw the control.
    Create(parent, id, value, pos, size, choices, wxCB_READONLY | wxBORDER_NONE, wxDefaultValidator, name);
}

ComboBox::~ComboBox()
{
    CloseList();
}

bool ComboBox::IsListHidden() const
{
    return IsPopupWindowState(Hidden);
}

bool ComboBox::CloseList()
{
    if (IsListHidden())
        return false;
    HidePopup();
    return true;
}

void ComboBox::ApplyAppearance(int appearance)
{
    // The skin is a function-local static from GetComboBoxSkin, so this pointer stays valid for
    // the control's whole life.
    skin_ = &GetComboBoxSkin(appearance);
    // The closed control is exactly as tall as its skin.
    const int height = skin_->normal.middle.GetHeight();
    SetMinSize(wxSize(-1, height));
    SetMaxSize(wxSize(-1, height));
    selectOnHover_ = true;
}

void ComboBox::EnableItem(int n, bool enable)
{
    if (n >= 0 && n < static_cast<int>(enabled_.size()))
        enabled_[n] = enable ? 1 : 0;
}

bool ComboBox::IsItemEnabled(int n) const
{
    // Indexes outside the flag list count as enabled; this covers -1 (no item) and items added
    // after construction.
    return n < 0 || n >= static_cast<int>(enabled_.size()) || enabled_[n] != 0;
}

bool ComboBox::IsItemSelectable(int n) const
{
    return n >= 0 && n < static_cast<int>(GetCount()) && !GetString(n).empty() && IsItemEnabled(n);
}

int ComboBox::GetWidestItemWidth()
{
    int widest = 0;
    for (unsigned int i = 0; i < GetCount(); ++i)
        widest = std::max(widest, GetTextExtent(GetString(i)).x);
    // Uses the same padding as DoGetBestSize: the right piece's width plus 18. For example, a
    // 100-pixel item with a 14-pixel right piece gives 132.
    return widest + skin_->normal.right.GetWidth() + 18;
}

wxColour ComboBox::GetParentBackgroundColour() const
{
    return EffectiveBackgroundColour(this);
}

int ComboBox::GetCurrentLine() const
{
    // No line is highlighted while no skinned popup exists.
    return popup_ ? popup_->GetCurrentLine() : -1;
}

void ComboBox::Select(int n)
{
    if (notebook_)
        notebook_->SelectPage(n);
    SelectTab(n);
}

void ComboBox::SelectTab(int index)
{
    // EnsurePopupControl makes the popup through DoSetPopupControl when none exists yet.
    EnsurePopupControl();
    // Negative, out-of-range and separator (empty) indexes leave the selection unchanged.
    if (index < 0 || index >= static_cast<int>(GetCount()) || GetString(index).empty())
        return;
    wxOwnerDrawnComboBox::Select(index);
}

void ComboBox::AddTab(const wxString& label)
{
    Append(label);
}

void ComboBox::SetNotebook(NotebookInterface* link)
{
    // After EnsurePopupControl, popup_ is set for the next line as long as the popup is a
    // ComboBoxPopup.
    EnsurePopupControl();
    popup_->SetNotebook(link);
    notebook_ = link;
}

bool ComboBox::IsKeyPopupToggle(const wxKeyEvent& event) const
{
    const int key = event.GetKeyCode();
    // While the list is closed, Up and Down open it instead of stepping through the items.
    if (IsPopupWindowState(Hidden) && (key == WXK_UP || key == WXK_DOWN))
        return true;
    return wxOwnerDrawnComboBox::IsKeyPopupToggle(event);
}

void ComboBox::OnChar(wxKeyEvent& event)
{
    // Escape closes an open list without committing the highlighted line; other characters go on
    // to default handling.
    if (event.GetKeyCode() == WXK_ESCAPE && !IsPopupWindowState(Hidden))
        HidePopup();
    else
        event.Skip();
}

void ComboBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The popup paints the closed control, so one pair of drawing hooks serves both the control
    // and the list rows.
    GetPopupControl()->PaintComboControl(dc, GetClientRect());
}

wxSize ComboBox::DoGetBestSize() const
{
    int textWidth = 0;
    if (sizeToWidest_)
    {
        for (unsigned int i = 0; i < GetCount(); ++i)
            textWidth = std::max(textWidth, GetTextExtent(GetString(i)).x);
    }
    else if (GetSelection() >= 0)
        textWidth = GetTextExtent(GetString(GetSelection())).x;
    // With sizeToWidest_ off and nothing selected, the text width is 0, and the width is just the
    // right piece plus 18.
    return wxSize(textWidth + skin_->normal.right.GetWidth() + 18, skin_->normal.middle.GetHeight());
}

void ComboBox::DoSetSize(int x, int y, int width, int, int sizeFlags)
{
    // The toolkit does not hold a child window to its size hints.
    wxOwnerDrawnComboBox::DoSetSize(x, y, width, skin_->normal.middle.GetHeight(), sizeFlags);
}

void ComboBox::DoSetPopupControl(wxComboPopup* requested)
{
    // A null request asks for the default popup; the skinned popup is made in its place.
    if (!requested)
        requested = MakePopup();
    // popup_ stays null for a popup of another class, and GetCurrentLine then reports -1.
    popup_ = dynamic_cast<ComboBoxPopup*>(requested);
    wxOwnerDrawnComboBox::DoSetPopupControl(requested);
}

ComboBoxPopup* ComboBox::MakePopup() const
{
    // The popup copies the hover setting when it is made, so later changes to selectOnHover_ do
    // not reach an existing popup.
    return new ComboBoxPopup(selectOnHover_);
}

bool ComboBox::IsHot() const
{
    return (m_btnState & (wxCONTROL_PRESSED | wxCONTROL_CURRENT)) != 0 || !IsPopupWindowState(Hidden);
}

const ComboStatePieces& ComboBox::CurrentPieces() const
{
    // A disabled control always draws the normal pieces. Pressed or open takes precedence over
    // hover.
    if (!IsEnabled())
        return skin_->normal;
    if ((m_btnState & wxCONTROL_PRESSED) != 0 || !IsPopupWindowState(Hidden))
        return skin_->open;
    return (m_btnState & wxCONTROL_CURRENT) != 0 ? skin_->hover : skin_->normal;
}

const wxColour& ComboBox::RowColour(int item) const
{
    // Disabled takes precedence over highlighted. The highlighted line is the one under the mouse
    // or keys, not the committed item.
    if (!IsItemEnabled(item))
        return GetColour(DisabledText);
    return item == GetCurrentLine() ? GetColour(HighlightText) : GetColour(ItemText);
}

void ComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The painting-control flag means rect is the closed control; without it, rect is one list
    // row.
    if (flags & wxODCB_PAINTING_CONTROL)
        DrawControlBackground(dc, rect);
    else
        DrawRowBackground(dc, rect, item);
}

void ComboBox::DrawControlBackground(wxDC& dc, const wxRect& rect) const
{
    const ComboStatePieces& pieces = CurrentPieces();
    const int leftWidth = pieces.left.GetWidth();
    const int rightWidth = pieces.right.GetWidth();
    // The end pieces are drawn at their natural size, flush with the left and right edges.
    dc.DrawBitmap(pieces.left, rect.x, rect.y, false);
    dc.DrawBitmap(pieces.right, rect.x + rect.width - rightWidth, rect.y, false);
    const wxColour parent = GetParentBackgroundColour();
    // Each of the four corner pixels is overwritten with the surrounding background, which makes
    // the skin look rounded.
    for (const wxPoint& corner :
         {rect.GetTopLeft(), rect.GetTopRight(), rect.GetBottomLeft(), rect.GetBottomRight()})
        FillRect(dc, parent, corner.x, corner.y, 1, 1);
    // The middle piece covers the span between the end pieces. For a 100-pixel rect with 4- and
    // 14-pixel ends, that is 82 pixels starting at x + 4.
    StretchRows(dc, pieces.middle, rect.x + leftWidth, rect.y, rect.width - leftWidth - rightWidth);
}

ComboBox::RowRects ComboBox::GetRowRects(const wxRect& rect, int item) const
{
    const int last = static_cast<int>(GetCount()) - 1;
    // r sits 1 pixel in on each side, leaving room for the black outer line. The first row also
    // starts 1 lower and the last ends 1 higher, for the top and bottom lines.
    wxRect r(rect.x + 1, rect.y, rect.width - 2, rect.height);
    if (item == 0)
    {
        r.y += 1;
        r.height -= 1;
    }
    if (item == last)
        r.height -= 1;
    // f is a further pixel in on each side for the inner line. It also skips the 10-pixel top
    // margin on the first row and the 4-pixel bottom margin on the last. For a 100x30 first row at
    // (0,0): r = (1,1,98,29) and f = (2,11,96,19).
    wxRect f(r.x + 1, r.y, r.width - 2, r.height);
    if (item == 0)
    {
        f.y += 10;
        f.height -= 10;
    }
    if (item == last)
        f.height -= 4;
    return {r, f};
}

void ComboBox::DrawRowFrame(wxDC& dc, const wxRect& r, int item) const
{
    const wxColour& background = GetColour(ListBackground);
    const wxColour& inner = GetColour(ListInnerBorder);
    // The black lines sit just outside r, and the inner colour fills r's own outermost columns.
    FillRect(dc, *wxBLACK, r.x - 1, r.y, 1, r.height);
    FillRect(dc, *wxBLACK, r.GetRight() + 1, r.y, 1, r.height);
    FillRect(dc, inner, r.x, r.y, 1, r.height);
    FillRect(dc, inner, r.GetRight(), r.y, 1, r.height);
    if (item == 0)
    {
        FillRect(dc, inner, r.x, r.y, r.width, 1);
        FillRect(dc, *wxBLACK, r.x - 1, r.y - 1, r.width + 2, 1);
        // These 9 pixels are the top margin that f skips, between the inner top line and f.y.
        FillRect(dc, background, r.x + 1, r.y + 1, r.width - 2, 9);
    }
    else if (item == static_cast<int>(GetCount()) - 1)
    {
        FillRect(dc, inner, r.x, r.GetBottom(), r.width, 1);
        FillRect(dc, *wxBLACK, r.x - 1, r.GetBottom() + 1, r.width + 2, 1);
        // These 3 pixels are the bottom margin between f's end and the inner bottom line.
        FillRect(dc, background, r.x + 1, r.y + r.height - 4, r.width - 2, 3);
    }
}

void ComboBox::GetTextBox(const wxRect& rect, int item, int& top, int& height) const
{
    top = rect.y;
    height = rect.height;
    // The margins match f in GetRowRects but are measured from the full row rect.
    if (item == 0)
    {
        top += 10;
        height -= 10;
    }
    if (item == static_cast<int>(GetCount()) - 1)
        height -= 4;
}

void ComboBox::DrawRowBackground(wxDC& dc, const wxRect& rect, int item) const
{
    // Separators are never drawn highlighted.
    const bool highlighted = item == GetCurrentLine() && !GetString(item).empty();
    const RowRects rows = GetRowRects(rect, item);
    FillRect(dc, highlighted ? GetColour(HighlightBackground) : GetColour(ListBackground), rows.f.x, rows.f.y,
             rows.f.width, rows.f.height);
    // The frame is drawn after the fill so that it lies on top.
    DrawRowFrame(dc, rows.r, item);
}

void ComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    dc.SetFont(GetFont());
    if (!(flags & wxODCB_PAINTING_CONTROL))
    {
        DrawRow(dc, rect, item);
        return;
    }
    // Item -1 (nothing committed) draws only the background.
    const wxString text = item >= 0 ? GetString(item) : wxString();
    if (text.empty())
        return;
    const wxColour& colour = !IsEnabled() ? GetColour(ControlDisabledText)
                             : IsHot()    ? GetColour(ControlHotText)
                                          : GetColour(ControlText);
    dc.SetTextForeground(colour);
    const int textHeight = dc.GetTextExtent(text).y;
    // The text is inset 8 pixels and centred vertically.
    dc.DrawText(text, rect.x + 8, rect.y + (rect.height - textHeight) / 2);
}

void ComboBox::DrawRow(wxDC& dc, const wxRect& rect, int item) const
{
    const wxString text = GetString(item);
    // An empty item draws as a two-tone separator line, running from 15 pixels in on the left to
    // 11 pixels in on the right.
    if (text.empty())
    {
        const int middle = rect.y + rect.height / 2;
        dc.SetPen(wxPen(GetColour(SeparatorUpper), 1));
        dc.DrawLine(rect.x + 15, middle, rect.x + rect.width - 11, middle);
        dc.SetPen(wxPen(GetColour(SeparatorLower), 1));
        dc.DrawLine(rect.x + 15, middle + 1, rect.x + rect.width - 11, middle + 1);
        return;
    }
    const wxColour& colour = RowColour(item);
    int top = 0;
    int height = 0;
    GetTextBox(rect, item, top, height);
    // The committed item gets a dot of radius 2 in the left margin, in the row's text colour.
    if (item == GetSelection())
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawCircle(rect.x + 9, top + height / 2, 2);
    }
    dc.SetTextForeground(colour);
    dc.DrawText(text, rect.x + 15, top + (height - dc.GetTextExtent(text).y) / 2);
}

wxCoord ComboBox::OnMeasureItem(size_t item) const
{
    const int count = static_cast<int>(GetCount());
    const int charHeight = GetCharHeight();
    // The first row, or the only row, gets 15 extra pixels for its 10-pixel top margin; the last
    // row gets 9 for its 4-pixel bottom margin; all others get 5. With 13-pixel characters, a
    // three-item list is 28 + 18 + 22 = 68 pixels tall.
    if (count == 1 || item == 0)
        return charHeight + 15;
    return static_cast<int>(item) == count - 1 ? charHeight + 9 : charHeight + 5;
}

wxCoord ComboBox::OnMeasureItemWidth(size_t item) const
{
    // The 26 extra pixels cover the 15-pixel text inset and the right margin.
    return GetTextExtent(GetString(static_cast<unsigned int>(item))).x + 26;
}

namespace
{
ComboBox* FindOpenComboList(wxWindow& window)
{
    // The search is depth-first with the window itself checked first, and it stops at the first
    // open list it finds.
    if (auto* combo = dynamic_cast<ComboBox*>(&window); combo != nullptr && !combo->IsListHidden())
        return combo;
    for (wxWindow* child : window.GetChildren())
        if (ComboBox* open = FindOpenComboList(*child))
            return open;
    return nullptr;
}
} // namespace

bool CloseOpenComboList(wxWindow& window)
{
    ComboBox* open = FindOpenComboList(window);
    // Returns false when no list is open; otherwise returns whether CloseList actually closed it.
    return open != nullptr && open->CloseList();
}

bool HasOpenComboList(wxWindow& window)
{
    return FindOpenComboList(window) != nullptr;
}
