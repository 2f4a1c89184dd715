/*
 * Keeps the rows in rows_ and their laid-out rectangles in rowRects_ and allInkingRect_, then
 * paints and hit-tests from those two alone. CPListboxLayout computes the rectangles in
 * LayoutRows, which must run after rows change, because AddRow and ClearRows leave the rectangles
 * stale or empty. Mouse clicks change the rows directly and report through SendCheckbox, SendEnter
 * and a selection event on the list's own handler. Owner calls and the string-keyed SetValue
 * change rows silently. OnPaint records a snapshot of the rows, which LayoutRows compares against
 * to decide whether to repaint.
 */
#include "cppanels/CPListbox.h"

#include <stdexcept>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/tooltip.h>

#include "cppanels/CPListboxLayout.h"
#include "cppanels/PanelFrame.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinFont.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include "cppanels/art/cplist_box_10x10.xpm"
#include "cppanels/art/cplist_box_hover_10x10.xpm"
#include "cppanels/art/cplist_header_button_13x14.xpm"
#include "cppanels/art/cplist_header_button_hover_13x14.xpm"
#include "cppanels/art/cplist_header_icon_12x12.xpm"
#include "cppanels/art/cplist_swatch_frame_5x12.xpm"
#include "cppanels/art/cplist_tick_7x7.xpm"
#include "cppanels/art/cplist_tick_hover_7x7.xpm"
#include "cppanels/art/cplist_tick_mask_7x7.xpm"
#include "cppanels/art/cplist_tick_selected_7x7.xpm"
#include "cppanels/art/cplist_tick_selected_hover_7x7.xpm"

namespace
{

using namespace CPListboxLayout;

// Bitmaps shared by every list, built once and never changed afterwards.
struct ListArtwork
{
    wxBitmap headerIcon, headerButton, headerButtonHover, swatchFrame, box, boxHover;
    // Ticks: 0 normal, 1 hovered, 2 selected, 3 selected and hovered.
    wxBitmap tick[4];
};

// Built on the first call as a function-local static. The constructor calls it so the decoding
// happens before the first paint rather than inside it. Selected ticks use a separate mask image
// instead of alpha.
const ListArtwork& Artwork()
{
    static const ListArtwork art = []
    {
        ListArtwork a;
        MakeAlphaBitmap(a.headerIcon, cplist_header_icon_12x12_xpm, 1.0);
        MakeAlphaBitmap(a.headerButton, cplist_header_button_13x14_xpm, 1.0);
        MakeAlphaBitmap(a.headerButtonHover, cplist_header_button_hover_13x14_xpm, 1.0);
        MakeAlphaBitmap(a.swatchFrame, cplist_swatch_frame_5x12_xpm, 1.0);
        MakeAlphaBitmap(a.box, cplist_box_10x10_xpm, 1.0);
        MakeAlphaBitmap(a.boxHover, cplist_box_hover_10x10_xpm, 1.0);
        MakeAlphaBitmap(a.tick[0], cplist_tick_7x7_xpm, 1.0);
        MakeAlphaBitmap(a.tick[1], cplist_tick_hover_7x7_xpm, 1.0);
        MakeMaskedBitmap(a.tick[2], cplist_tick_selected_7x7_xpm, cplist_tick_mask_7x7_xpm);
        MakeMaskedBitmap(a.tick[3], cplist_tick_selected_hover_7x7_xpm, cplist_tick_mask_7x7_xpm);
        return a;
    }();
    return art;
}

// Texts sit on a one-pixel shadow above them.
void DrawShadowedText(wxDC& dc, const wxString& text, int x, int y, const wxColour& colour)
{
    // The shadow is drawn first and one pixel higher, so the coloured text drawn second covers it
    // except along the top edge.
    dc.SetTextForeground(palette::ListShadow);
    dc.DrawText(text, x, y - 1);
    dc.SetTextForeground(colour);
    dc.DrawText(text, x, y);
}

} // namespace

CPListbox::CPListbox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     const wxArrayString& labels, long style, const wxValidator& validator,
                     const wxString& name)
    : wxControl(parent, id, position, size, style, validator, name)
{
    for (const wxString& label : labels)
        AddRow(label);
    // wxToolTip::SetDelay is static, so this half-second delay applies to every tooltip in the
    // application, not only this list's.
    wxToolTip::SetDelay(500);
    Artwork();
    // wxBG_STYLE_PAINT is required by wxAutoBufferedPaintDC. Together with the empty erase
    // handler, it leaves all background painting to Draw.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The font must be set before LayoutRows, which measures the line height with GetTextExtent on
    // the current font.
    listFont_ = MakeSkinFont(GetFont(), 11);
    SetFont(listFont_);
    LayoutRows();
}

CPListbox::~CPListbox() = default;

// Returns the new row's index. It neither lays out nor repaints, so rowRects_ lacks this row until
// LayoutRows runs.
int CPListbox::AddRow(const wxString& label)
{
    CPListboxRow row;
    row.label = label;
    rows_.push_back(row);
    return int(rows_.size()) - 1;
}

// Numbers from the count before adding: with three rows, the new row's name ends in " 4".
int CPListbox::AddControlPointRow()
{
    return AddRow(Localize("@RIRHost.Toolbar.ControlPointList.NameControlPoint.Label") +
                  wxString::Format(" %d", GetRowCount() + 1));
}

// paintedRows_ is kept, so the next LayoutRows still compares against what is on screen.
void CPListbox::ClearRows()
{
    rows_.clear();
    rowRects_.clear();
}

// Line height comes from measuring the sample text in the current font, and the header button is
// placed by the client width.
void CPListbox::LayoutRows()
{
    rowRects_ = CPListboxLayout::LayoutRows(rows_, GetClientSize().x, GetTextExtent("Text!").y);
    allInkingRect_ = HeaderButtonRect(GetClientSize().x);
    InvalidateBestSize();
    // The minimum follows the rows, so that a sizer gives every visible row its room.
    SetMinSize(DoGetBestSize());
    // The owner rebuilds the same rows after every filtered result.
    if (CurrentRows() != paintedRows_)
        Refresh();
}

// Number and text are exclusive: a number clears the text. DrawRow shows the text whenever value
// is -1, so SetRowValue(row, -1) displays an empty value.
void CPListbox::SetRowValue(int row, int value)
{
    if (row < 0 || row >= GetRowCount())
        return;
    rows_[row].value = value;
    rows_[row].valueText.clear();
}

// -1 marks the row as showing text instead of a percentage.
void CPListbox::SetRowValueText(int row, const wxString& text)
{
    if (row < 0 || row >= GetRowCount())
        return;
    rows_[row].valueText = text;
    rows_[row].value = -1;
}

void CPListbox::SetRowInking(int row, bool on)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].inking = on;
}

void CPListbox::SetRowEffectActive(int row, bool on)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].effectActive = on;
}

void CPListbox::SetRowGroupMember(int row, bool member)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].groupMember = member;
}

void CPListbox::SetRowIsGroup(int row, bool group)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].isGroup = group;
}

void CPListbox::SetRowColour(int row, const wxColour& colour)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].colour = colour;
}

// Adds one row to the selection without clearing others. Negative indices other than -1 are
// ignored.
void CPListbox::SelectRow(int row)
{
    if (row == -1)
    {
        for (CPListboxRow& each : rows_)
            each.selected = false;
    }
    else if (row >= 0 && row < GetRowCount())
        rows_[row].selected = true;
}

void CPListbox::DeselectRow(int row)
{
    if (row >= 0 && row < GetRowCount())
        rows_[row].selected = false;
}

bool CPListbox::IsRowSelected(int row) const
{
    return row >= 0 && row < GetRowCount() && rows_[row].selected;
}

// Does not clear the array first, so the returned count includes entries the caller already had.
int CPListbox::GetSelections(wxArrayInt& selections) const
{
    for (int row = 0; row < GetRowCount(); ++row)
        if (rows_[row].selected)
            selections.Add(row);
    return int(selections.GetCount());
}

// Type 15 throws before anything changes. Every other call ends in Refresh, even for unknown keys.
// A negative "select" number is ignored here, so "select" -1 does not clear the selection the way
// SelectRow(-1) does.
void CPListbox::SetValue(const wxString& key, std::int32_t type, const void* value)
{
    if (type == 15)
        throw std::runtime_error("Control Point in ListBox");
    if (type == ControlValueType::Int)
    {
        const int number = *static_cast<const std::int32_t*>(value);
        if (key == "select")
        {
            if (number >= 0)
                SelectRow(number);
        }
        else if (key == "deselect")
            DeselectRow(number);
        else if (const std::optional<int> row = IndexOfKey(key, "inking"))
            SetRowInking(*row, number != 0);
        else if (const std::optional<int> row = IndexOfKey(key, "effectOn"))
            SetRowEffectActive(*row, number != 0);
    }
    else if (type == ControlValueType::Bool && key == "disableInkings")
        inkingsDisabled_ = *static_cast<const bool*>(value);
    else if (key == "refill" && type == ControlValueType::StringList)
    {
        const wxArrayString& list = *static_cast<const wxArrayString*>(value);
        Refill(std::vector<wxString>(list.begin(), list.end()));
    }
    else if (key == "refill" && type == ControlValueType::TextPointers)
    {
        // A null item becomes an empty string, which Refill then shows as empty value text.
        const TextPointerList& list = *static_cast<const TextPointerList*>(value);
        std::vector<wxString> texts;
        for (int i = 0; i < list.count; ++i)
            texts.push_back(list.items[i] ? *list.items[i] : wxString());
        Refill(texts);
    }
    Refresh();
}

// Reads texts in pairs of label and value text, and "%d" becomes the 1-based pair number. For
// example, ["Point %d","50","Point %d","x"] gives "Point 1" showing 50% and "Point 2" showing "x".
// Layout runs after each added row, so every row has its rectangle before any setter.
void CPListbox::Refill(const std::vector<wxString>& texts)
{
    ClearRows();
    for (size_t i = 0; i < texts.size(); i += 2)
    {
        wxString label = texts[i];
        label.Replace("%d", wxString::Format("%d", int(i / 2 + 1)));
        const int row = AddRow(label);
        LayoutRows();
        // A label without its value text gets an empty one.
        const wxString valueText = i + 1 < texts.size() ? texts[i + 1] : wxString();
        // Text that parses as a decimal integer is stored as a number and drawn with "%". Anything
        // else, including an empty string, is drawn verbatim.
        if (const std::optional<int> number = ParseDecimalInteger(valueText))
            SetRowValue(row, *number);
        else
            SetRowValueText(row, valueText);
    }
}

// The key's prefix chooses a pointer to the row's bool member. For an unknown key, a wrong type or
// an out-of-range row, the function returns false and leaves *value untouched.
bool CPListbox::GetValue(const wxString& key, std::int32_t type, void* value)
{
    if (type != ControlValueType::Bool)
        return false;
    bool CPListboxRow::*flag = nullptr;
    std::optional<int> row;
    if ((row = IndexOfKey(key, "selected")))
        flag = &CPListboxRow::selected;
    else if ((row = IndexOfKey(key, "inking")))
        flag = &CPListboxRow::inking;
    else if ((row = IndexOfKey(key, "effectOn")))
        flag = &CPListboxRow::effectActive;
    if (!flag || *row < 0 || *row >= GetRowCount())
        return false;
    *static_cast<bool*>(value) = rows_[*row].*flag;
    return true;
}

bool CPListbox::Enable(bool enable)
{
    return wxControl::Enable(enable);
}

// The width of 2 leaves the width to the sizer. The height counts only visible rows, since group
// members are hidden.
wxSize CPListbox::DoGetBestSize() const
{
    int visible = 0;
    for (int row = 0; row < GetRowCount(); ++row)
        visible += IsVisibleRow(row) ? 1 : 0;
    return wxSize(2, BestHeight(visible));
}

// Lays out again only for a non-empty size that differs from the last one laid out. Skip lets
// default size handling continue.
void CPListbox::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0 && size != laidOutSize_)
    {
        laidOutSize_ = size;
        LayoutRows();
    }
    event.Skip();
}

// ProcessEvent on the list's own handler lets a command event propagate up to the parent.
void CPListbox::SendCheckbox(const wxString& text, int value)
{
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, GetId());
    event.SetEventObject(this);
    event.SetString(text);
    event.SetInt(value);
    GetEventHandler()->ProcessEvent(event);
}

void CPListbox::SendEnter(int row)
{
    wxCommandEvent event(wxEVT_COMMAND_ENTER, GetId());
    event.SetEventObject(this);
    event.SetInt(row);
    GetEventHandler()->ProcessEvent(event);
}

// If every row is inking, all are switched off and -2 is sent; otherwise all are switched on and
// -1 is sent. An empty list counts as all on, so it sends -2.
void CPListbox::ClickHeaderButton()
{
    bool allOn = true;
    for (const CPListboxRow& row : rows_)
        allOn = allOn && row.inking;
    for (CPListboxRow& row : rows_)
        row.inking = !allOn;
    SendCheckbox("Inking", allOn ? -2 : -1);
    Refresh();
}

// A plain click selects only this row and makes it the anchor. Ctrl toggles the row and moves the
// anchor. Shift selects the range from the anchor, for example anchor 1 and click 4 gives rows
// 1–4. Without Ctrl, Shift deselects everything outside the range. The function always returns
// true, so every label click reports a selection change.
bool CPListbox::ClickRowLabel(int row, bool control, bool shift)
{
    if (control)
    {
        rows_[row].selected = !rows_[row].selected;
        anchorRow_ = row;
    }
    else
    {
        for (int other = 0; other < GetRowCount(); ++other)
            rows_[other].selected = other == row;
        if (!shift)
        {
            anchorRow_ = row;
            return true;
        }
    }
    if (shift)
    {
        // An anchor of -1, meaning no click yet, is treated as row 0.
        const int from = std::min(std::max(anchorRow_, 0), row);
        const int to = std::max(std::max(anchorRow_, 0), row);
        for (int other = 0; other < GetRowCount(); ++other)
        {
            if (other >= from && other <= to)
                rows_[other].selected = true;
            else if (!control)
                rows_[other].selected = false;
        }
    }
    return true;
}

// Flips one row's box and reports that row alone.
void CPListbox::ToggleBox(int row, bool CPListboxRow::*flag, const wxString& eventText)
{
    rows_[row].*flag = !(rows_[row].*flag);
    SendCheckbox(eventText, row);
    Refresh();
}

// If every selected row is on, all are turned off; otherwise all are turned on. Only rows whose
// flag actually changes are reported. With nothing selected, allOn stays true and nothing changes.
void CPListbox::ApplyToSelection(bool CPListboxRow::*flag, const wxString& eventText)
{
    bool allOn = true;
    for (const CPListboxRow& row : rows_)
        if (row.selected)
            allOn = allOn && row.*flag;
    for (int row = 0; row < GetRowCount(); ++row)
    {
        if (!rows_[row].selected || rows_[row].*flag == !allOn)
            continue;
        rows_[row].*flag = !allOn;
        SendCheckbox(eventText, row);
    }
    Refresh();
}

// The wheel is skipped so a scrolling parent receives it. A header click returns early, touching
// no row selection.
void CPListbox::OnMouse(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    if (event.GetEventType() == wxEVT_MOUSEWHEEL)
    {
        event.Skip();
        return;
    }
    if (event.LeftDown())
    {
        if (!inkingsDisabled_ && allInkingRect_.Contains(position))
        {
            ClickHeaderButton();
            return;
        }
        bool selectionChanged = false;
        for (int row = 0; row < GetRowCount(); ++row)
        {
            if (rowRects_[row].Contains(position))
            {
                selectionChanged = ClickRowLabel(row, event.ControlDown(), event.ShiftDown());
                break;
            }
        }
        for (int row = 0; row < GetRowCount(); ++row)
        {
            // Ctrl-clicking a box of a row that is selected at this point changes that box on
            // every selected row.
            const bool applyToSelection = event.ControlDown() && rows_[row].selected;
            if (!inkingsDisabled_ && rows_[row].inkingRect.Contains(position))
            {
                if (applyToSelection)
                    ApplyToSelection(&CPListboxRow::inking, "Inking");
                else
                    ToggleBox(row, &CPListboxRow::inking, "Inking");
            }
            if (rows_[row].effectRect.Contains(position))
            {
                if (applyToSelection)
                    ApplyToSelection(&CPListboxRow::effectActive, "EffectActive");
                else
                    ToggleBox(row, &CPListboxRow::effectActive, "EffectActive");
            }
        }
        // The selection event goes out after any box events from the same click.
        if (selectionChanged)
        {
            wxCommandEvent selected(wxEVT_COMMAND_LISTBOX_SELECTED, GetId());
            selected.SetEventObject(this);
            GetEventHandler()->ProcessEvent(selected);
            Refresh();
        }
    }
    else if (event.Moving() || event.Dragging())
    {
        // Hover state is rebuilt from scratch on each move.
        hoverInkingRow_ = hoverEffectRow_ = -1;
        const int width = GetClientSize().x;
        for (int row = 0; row < GetRowCount(); ++row)
        {
            // The band spans the full row width from the frame inset. A move inside it reports the
            // row every time, even if the row is unchanged.
            const wxRect band(frame, rowRects_[row].y, width, rowRects_[row].height);
            if (band.Contains(position))
                SendEnter(row);
            if (!inkingsDisabled_ && rows_[row].inkingRect.Contains(position))
                hoverInkingRow_ = row;
            if (rows_[row].effectRect.Contains(position))
                hoverEffectRow_ = row;
        }
        // True only on the move that enters the header button, so its tooltip is set once instead
        // of on every move.
        const bool overHeader = !inkingsDisabled_ && allInkingRect_.Contains(position);
        const bool enteringHeader = overHeader && !allInkingHover_;
        if (!inkingsDisabled_)
            allInkingHover_ = overHeader;
        UpdateToolTip(position, enteringHeader);
        Refresh();
    }
    else if (event.Leaving())
    {
        SendEnter(-1);
        hoverInkingRow_ = hoverEffectRow_ = -1;
        allInkingHover_ = false;
        Refresh();
    }
}

// Priority is header entry, then inking box, then effect box. Outside all of these, the tooltip is
// removed unless the mouse is still over the header button.
void CPListbox::UpdateToolTip(const wxPoint& position, bool enteringHeader)
{
    wxString text;
    if (enteringHeader)
        text = Localize("@CommonCtrl.ControlPointList.ShowAllInking.Tooltip");
    else if (hoverInkingRow_ >= 0)
        text = Localize("@CommonCtrl.ControlPointList.ShowInking.Tooltip");
    else if (hoverEffectRow_ >= 0)
        text = Localize("@CommonCtrl.ControlPointList.ShowEffect.Tooltip");
    else if (!inkingsDisabled_ && allInkingRect_.Contains(position))
        return; // still over the header button: its tooltip stays
    // Setting the same text again would restart the tooltip's delay on every move.
    if (GetToolTipText() == text)
        return;
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(text);
}

// The snapshot is taken before drawing, so LayoutRows can later skip the repaint when nothing
// changed.
void CPListbox::OnPaint(wxPaintEvent&)
{
    paintedRows_ = CurrentRows();
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

// With no rows, a single band at y 29 stands in for an empty row. Groups are numbered by a running
// count of visible group rows, so the first visible group is 1.
void CPListbox::Draw(wxDC& dc)
{
    const ListArtwork& art = Artwork();
    const wxSize size = GetClientSize();
    PaintPanelGround(dc, size, palette::ListGround);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(listFont_);
    dc.DrawBitmap(art.headerIcon, HeaderIconPosition(size.x), true);
    dc.DrawBitmap(allInkingHover_ ? art.headerButtonHover : art.headerButton, allInkingRect_.x, frame + 7,
                  true);
    if (rows_.empty())
    {
        dc.SetBrush(wxBrush(palette::ListBand));
        dc.DrawRectangle(frame, 29, size.x, rowHeight);
    }
    int visible = 0;
    int groups = 0;
    for (int row = 0; row < GetRowCount(); ++row)
    {
        if (!IsVisibleRow(row))
            continue;
        if (rows_[row].isGroup)
            ++groups;
        DrawRow(dc, row, visible++, groups);
    }
    frame_.Paint(dc, size);
}

void CPListbox::DrawRow(wxDC& dc, int row, int visibleIndex, int groupNumber)
{
    const ListArtwork& art = Artwork();
    const CPListboxRow& r = rows_[row];
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Stripes alternate by visible position, so hidden group members do not break the pattern.
    dc.SetBrush(wxBrush(visibleIndex % 2 == 0 ? palette::ListBand : palette::ListGround));
    dc.DrawRectangle(frame, rowRects_[row].y, GetClientSize().x, rowHeight);
    if (r.colour.IsOk())
    {
        dc.SetBrush(wxBrush(r.colour));
        dc.DrawRectangle(wxRect(r.swatchRect).Deflate(1));
    }
    dc.DrawBitmap(art.swatchFrame, r.swatchRect.GetPosition(), true);

    wxFont font = listFont_;
    if (r.selected)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    const wxColour colour = r.selected ? palette::ListSelectedText : palette::ListText;
    // A group row shows its running group number rather than its stored label.
    const wxString label = r.isGroup ? Localize("@RIRHost.Toolbar.ControlPointList.NameGroup.Label") +
                                           wxString::Format(" %d", groupNumber)
                                     : r.label;
    DrawShadowedText(dc, label, r.labelPos.x, r.labelPos.y, colour);
    // 75 is drawn as "75%"; -1 draws valueText instead.
    const wxString value = r.value == -1 ? r.valueText : wxString::Format("%d%%", r.value);
    // Right-aligned: the text ends at valuePos.x plus headerIconWidth, whatever its width.
    DrawShadowedText(dc, value, r.valuePos.x + headerIconWidth - dc.GetTextExtent(value).x, r.valuePos.y,
                     colour);
    // Restores the regular font after a possible bold label.
    dc.SetFont(listFont_);

    DrawBox(dc, r.inkingRect, r.inking, hoverInkingRow_ == row, r.selected);
    DrawBox(dc, r.effectRect, r.effectActive, hoverEffectRow_ == row, r.selected);
}

// The tick index is selected×2 plus hover, so a selected, hovered box uses tick 3. The tick sits 2
// pixels right and 1 pixel down inside the box.
void CPListbox::DrawBox(wxDC& dc, const wxRect& box, bool ticked, bool hover, bool selected) const
{
    const ListArtwork& art = Artwork();
    dc.DrawBitmap(hover ? art.boxHover : art.box, box.GetPosition(), true);
    if (ticked)
        dc.DrawBitmap(art.tick[(selected ? 2 : 0) + (hover ? 1 : 0)], box.GetPosition() + wxPoint(2, 1),
                      true);
}

// clang-format off
wxBEGIN_EVENT_TABLE(CPListbox, wxControl)
    EVT_PAINT(CPListbox::OnPaint)
    EVT_ERASE_BACKGROUND(CPListbox::OnEraseBackground)
    EVT_SIZE(CPListbox::OnSize)
    EVT_MOUSE_EVENTS(CPListbox::OnMouse)
wxEND_EVENT_TABLE()
