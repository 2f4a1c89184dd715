/*
 * Drives the skinned list: it maps navigation keys to item walks, follows the mouse over fully
 * visible rows, and commits a line on Enter or left-button release. Two indexes are kept apart:
 * the highlighted line, which is the list box selection once the window exists, and m_value, the
 * committed item. Hovering and key walks may post selection events for a line, and each closing
 * re-posts the committed item through OnDismiss. DismissAndCommit then stores the new value,
 * updates the text, posts the event and shows the linked notebook page.
 */
#include "widgets/containers/ComboBoxPopup.h"

#include <optional>

#include "widgets/containers/ComboBox.h"
#include "widgets/containers/ComboKeyWalk.h"
#include "widgets/containers/NotebookInterface.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ComboBoxPopup, wxVListBoxComboPopup)
    EVT_MOTION(ComboBoxPopup::OnMouseMove)
    EVT_LEFT_UP(ComboBoxPopup::OnLeftUp)
    EVT_KEY_DOWN(ComboBoxPopup::OnKey)
    EVT_CHAR(ComboBoxPopup::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{
    // Left and Up walk back, Right and Down walk forward; any other key maps to nothing.
    std::optional<ComboWalkKey> WalkKeyOf(int keyCode)
    {
        switch (keyCode)
        {
        case WXK_UP:
        case WXK_LEFT:
            return ComboWalkKey::Back;
        case WXK_DOWN:
        case WXK_RIGHT:
            return ComboWalkKey::Forward;
        case WXK_PAGEUP:
            return ComboWalkKey::PageBack;
        case WXK_PAGEDOWN:
            return ComboWalkKey::PageForward;
        default:
            return std::nullopt;
        }
    }
} // namespace

ComboBoxPopup::ComboBoxPopup(bool hoverSelects) : selectOnHover_(hoverSelects) {}

ComboBox* ComboBoxPopup::GetComboBox() const
{
    return static_cast<ComboBox*>(m_combo);
}

int ComboBoxPopup::GetCurrentLine() const
{
    // Before the list window exists the highlight is where the list will open: the committed item.
    return IsCreated() ? wxVListBox::GetSelection() : m_value;
}

void ComboBoxPopup::SendSelectionIfSelectable(int item)
{
    // Posts nothing for -1, separators or disabled items.
    if (item >= 0 && GetComboBox()->IsItemSelectable(item))
        SendComboBoxEvent(item);
}

void ComboBoxPopup::OnDismiss()
{
    SendSelectionIfSelectable(m_value);
}

void ComboBoxPopup::PaintComboControl(wxDC& dc, const wxRect& rect)
{
    int flags = wxODCB_PAINTING_CONTROL;
    if (m_combo->ShouldDrawFocus())
        flags |= wxODCB_PAINTING_SELECTED;
    // The closed control uses the same hooks as the list rows, with the committed value and the
    // control flag.
    OnDrawBg(dc, rect, m_value, flags);
    OnDrawItem(dc, rect, m_value, flags);
}

void ComboBoxPopup::OnComboKeyEvent(wxKeyEvent& event)
{
    const std::optional<ComboWalkKey> key = WalkKeyOf(event.GetKeyCode());
    const int count = static_cast<int>(GetCount());
    // Keys that are not walk keys, and any key on an empty list, go on to default handling.
    if (!key || count == 0)
    {
        event.Skip();
        return;
    }
    const int line = WalkComboItems(*key, count, GetCurrentLine(), m_value,
                                    [this](int item) { return GetString(item).empty(); });
    // A negative result means there is no line to move to; the key is consumed without being
    // skipped.
    if (line < 0)
        return;
    // Before the list window exists, only the event is posted and no highlight is moved.
    if (IsCreated())
        wxVListBox::SetSelection(line);
    SendSelectionIfSelectable(line);
}

void ComboBoxPopup::OnComboCharEvent(wxKeyEvent& event)
{
    // No search by typed text.
    event.Skip();
}

wxSize ComboBoxPopup::GetAdjustedSize(int minWidth, int, int)
{
    // Always as tall as all rows, even beyond the screen. The list's own border comes on top,
    // or the list would scroll its first row away.
    int height = GetSize().y - GetClientSize().y;
    // For example, a 2-pixel border plus rows of 28, 18 and 22 gives a height of 70.
    for (unsigned int i = 0; i < GetCount(); ++i)
        height += OnMeasureItem(i);
    // The width is at least minWidth, widened to the widest item, plus 2 pixels.
    return wxSize(std::max(minWidth, GetWidestItemWidth()) + 2, height);
}

void ComboBoxPopup::DismissWithEvent()
{
    DismissAndCommit(GetComboBox()->IsItemSelectable(GetCurrentLine()));
}

void ComboBoxPopup::DismissAndCommit(bool acceptable)
{
    // The line is read before Dismiss. Dismiss runs OnDismiss, which re-posts the old value, so
    // the new commit's event comes last.
    const int line = GetCurrentLine();
    Dismiss();
    if (line < 0 || !acceptable)
        return;
    m_value = line;
    const wxString text = GetString(line);
    // The text is set only when it differs from the control's current text.
    if (text != m_combo->GetValue())
    {
        m_combo->SetValueByUser(text);
        m_value = line; // items may share a text: keep the line that was picked
    }
    SendComboBoxEvent(line);
    if (notebook_)
        notebook_->SelectPage(line);
}

void ComboBoxPopup::OnLeftUp(wxMouseEvent&)
{
    DismissWithEvent();
}

void ComboBoxPopup::OnMouseMove(wxMouseEvent& event)
{
    int y = event.GetPosition().y;
    const int fromBottom = GetClientSize().y - y;
    // y counts down through the visible rows' heights until it goes negative, which marks the row
    // under the pointer. For rows of 28 and 18 with y = 35: 35 − 28 = 7, then 7 − 18 = −11, so the
    // second row.
    for (size_t line = GetVisibleRowsBegin(); line < GetVisibleRowsEnd(); ++line)
    {
        y -= OnGetRowHeight(line);
        if (y >= 0)
            continue;
        // Only a fully visible line becomes current.
        if (y + fromBottom >= 0)
        {
            wxVListBox::SetSelection(static_cast<int>(line));
            if (selectOnHover_)
                SendSelectionIfSelectable(static_cast<int>(line));
        }
        // The loop stops at the row under the pointer, even when that row was not taken.
        return;
    }
}

void ComboBoxPopup::OnKey(wxKeyEvent& event)
{
    // A toggle key closes the list without committing the highlighted line.
    if (m_combo->IsKeyPopupToggle(event))
    {
        Dismiss();
        return;
    }
    // Alt combinations that are not toggles are swallowed.
    if (event.AltDown())
        return;
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        DismissWithEvent();
    else
        OnComboKeyEvent(event);
}
