/*
 * Implements the editor. Key events go to HandleKey, which edits text_, moves caret_ and anchor_,
 * or asks for a focus move; OnKey then rebuilds display_ (prefix, text, suffix), scrolls the caret
 * into view and repaints. caret_ and anchor_ are character indices into text_, with anchor_ at -1
 * meaning no selection, and selectionStart_ and selectionEnd_ are current only after Normalise.
 * All widths come from a private memory DC holding a 1x1 bitmap, and scroll_ is the pixel offset
 * of the field's left edge into display_. Mouse drags capture the host and, outside the field,
 * drive a timer that scrolls and extends the selection.
 */
#include "widgets/controls/EditText.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/window.h>

#include "widgets/controls/TextCharacters.h"

namespace
{
// Id of the only timer, matched by the event table at the end.
constexpr int autoScrollTimerId = 1000;
constexpr int autoScrollIntervalMs = 60;
constexpr int maximumAutoScrollStep = 5;

// Pixels per timer tick: faster the farther the pointer is outside the field.
int AutoScrollSpeed(int distance)
{
    // The distance in pixels divided by 20 gives the step minus one, with a cap. Distances 0-19
    // give 1, 45 gives 3 and 79 gives 4, while 80 or more jumps straight to 5.
    return distance / 20 > 3 ? maximumAutoScrollStep : distance / 20 + 1;
}
} // namespace

EditText::EditText(wxWindow* host, int id, const wxString& text, int maximumLength, const wxRect& rect,
                   const wxFont& font, int style, const wxString& prefix, const wxString& suffix)
    : text_(text), prefix_(prefix), suffix_(suffix), rect_(rect), host_(host), measuringBitmap_(1, 1),
      autoScrollTimer_(this, autoScrollTimerId), maximumLength_(maximumLength), style_(style), id_(id)
{
    // The 1x1 bitmap gives the memory DC something to hold, so text can be measured without the
    // host's DC.
    measuring_.SelectObject(measuringBitmap_);
    // display_ is built before SetFont, whose caret update measures it.
    RebuildDisplay();
    // These are starting offsets only; ScrollToCaret replaces them with the aligned offset
    // whenever the text fits.
    if (style_ & ET_ALIGN_RIGHT)
        scroll_ = rect_.width - 1;
    else if (style_ & ET_ALIGN_CENTRE)
        scroll_ = rect_.width / 2 - 1;
    SetFont(font);
}

EditText::~EditText()
{
    // The timer is stopped and the bitmap deselected before the members that own them are
    // destroyed.
    autoScrollTimer_.Stop();
    measuring_.SelectObject(wxNullBitmap);
}

void EditText::SetFont(const wxFont& font)
{
    font_ = font;
    measuring_.SetFont(font_);
    // blockWidth_, the width of an m, is the overwrite caret's width when the text is empty.
    blockWidth_ = TextWidth("m");
    // The caret rectangle is recomputed only while the host has the real focus.
    if (wxWindow::FindFocus() == host_)
        UpdateCaret();
}

void EditText::SetRect(const wxRect& rect)
{
    rect_ = rect;
    ScrollToCaret();
    if (wxWindow::FindFocus() == host_)
        UpdateCaret();
}

void EditText::SetColours(const wxColour& text, const wxColour& focusedText, const wxColour& background,
                          const wxColour& selection, const wxColour& caret)
{
    textColour_ = text;
    focusedTextColour_ = focusedText;
    backgroundColour_ = background;
    selectionColour_ = selection;
    caretColour_ = caret;
}

void EditText::SetFocus(bool selectAll)
{
    focused_ = true;
    caretShown_ = true;
    // Select-all puts the caret at the end and the anchor at 0. On empty text, or without
    // select-all, any selection is dropped.
    if (selectAll && !text_.empty())
    {
        caret_ = static_cast<int>(text_.length());
        anchor_ = 0;
        Normalise();
    }
    else
    {
        anchor_ = -1;
    }
    UpdateCaret();
    Refresh();
}

void EditText::KillFocus()
{
    focused_ = false;
    caretShown_ = false;
    // With caretShown_ false, UpdateCaret gives the caret rectangle zero height.
    UpdateCaret();
    anchor_ = -1;
    Refresh();
}

void EditText::SetText(const wxString& text)
{
    text_ = text;
    RebuildDisplay();
    const int length = static_cast<int>(text_.length());
    // Caret and anchor are clamped to the new length; if they collapse to the same index,
    // Normalise drops the selection.
    caret_ = std::min(caret_, length);
    if (anchor_ != -1)
    {
        anchor_ = std::min(anchor_, length);
        Normalise();
    }
    ScrollToCaret();
}

wxString EditText::GetSelectedText() const
{
    if (anchor_ == -1)
        return wxString();
    return text_.Mid(selectionStart_, selectionEnd_ - selectionStart_);
}

wxSize EditText::MeasureText(const wxString& sample) const
{
    wxCoord width = 0, height = 0, descent = 0, unused = 0;
    // The width comes from the whole display_ or from the sample framed by prefix and suffix; the
    // height is measured separately below.
    measuring_.GetTextExtent(sample.empty() ? display_ : prefix_ + sample + suffix_, &width, &unused);
    if (style_ & ET_NUMERIC)
    {
        // Numeric fields take the digits' height without descent; other fields add the descent of
        // a sample with descenders.
        measuring_.GetTextExtent("0123456789", &unused, &height);
    }
    else
    {
        measuring_.GetTextExtent("Xgf", &unused, &height, &descent);
        height += descent;
    }
    return wxSize(width, height);
}

int EditText::TextWidth(const wxString& text) const
{
    // Empty text is 0 wide without asking the DC.
    if (text.empty())
        return 0;
    wxCoord width = 0, height = 0;
    measuring_.GetTextExtent(text, &width, &height);
    return width;
}

int EditText::DisplayWidth(size_t length) const
{
    return TextWidth(display_.Left(length));
}

int EditText::GetScrollLimit() const
{
    // The result is negative when the text is narrower than the field.
    return TextWidth(display_) - rect_.width;
}

void EditText::RebuildDisplay()
{
    display_ = prefix_ + text_ + suffix_;
}

void EditText::Normalise()
{
    // A caret on its own anchor is no selection. Without an anchor both bounds become the caret,
    // since max(caret, -1) is the caret; caret 2 and anchor 7 give 2 and 7.
    if (anchor_ == caret_)
        anchor_ = -1;
    selectionStart_ = std::min(caret_, anchor_ == -1 ? caret_ : anchor_);
    selectionEnd_ = std::max(caret_, anchor_);
}

void EditText::Refresh()
{
    host_->RefreshRect(rect_, false);
}

bool EditText::IsSeparatorAt(int index) const
{
    // index must be a valid position in text_.
    return IsWordSeparator(text_[index]);
}

void EditText::ScrollToCaret()
{
    const int fieldWidth = rect_.width;
    const int displayWidth = TextWidth(display_);
    // A text that fits, or an offset left of -1, resets the scroll. A 60-pixel display in a
    // 100-pixel field gives -40 right-aligned and -20 centred, placing the text 40 or 20 pixels
    // in, since Paint draws at -scroll_.
    if (displayWidth < fieldWidth || scroll_ < -1)
    {
        scroll_ = -1;
        if (displayWidth < fieldWidth && (style_ & ET_ALIGN_RIGHT))
            scroll_ = displayWidth - fieldWidth;
        else if (displayWidth < fieldWidth && (style_ & ET_ALIGN_CENTRE))
            scroll_ = (displayWidth - fieldWidth) / 2;
    }
    else if (displayWidth - scroll_ < fieldWidth)
    {
        // A longer text scrolled so far that blank space shows on the right is pulled back until
        // its end meets the field's end.
        scroll_ = displayWidth - fieldWidth;
    }

    const int caretX = DisplayWidth(prefix_.length() + caret_);
    // In overwrite mode the character under the caret must also fit, so its width is added.
    const int caretWidth = insertMode_ ? 0 : DisplayWidth(prefix_.length() + caret_ + 1) - caretX;
    // The caret keeps at least one pixel to its left. At caretX 0 the scroll becomes -1, leaving
    // room for the insert bar that UpdateCaret draws one pixel before the boundary.
    if (caretX + caretWidth - scroll_ > fieldWidth)
        scroll_ = caretX + caretWidth - fieldWidth;
    else if (caretX - scroll_ < 1)
        scroll_ = caretX - 1;
}

void EditText::UpdateCaret()
{
    const int caretX = DisplayWidth(prefix_.length() + caret_);
    const int height = caretShown_ ? rect_.height : 0;
    if (insertMode_)
    {
        // The rectangle is in the field's own coordinates (y 0), because Paint draws into a
        // field-sized bitmap; the 1-pixel insert bar sits just left of the boundary.
        caretRect_ = wxRect(caretX - scroll_ - 1, 0, 1, height);
        return;
    }
    int width = blockWidth_;
    // In overwrite mode the block covers the character under the caret. It is blockWidth_ wide on
    // empty text and has no width at the end of a non-empty text.
    if (!text_.empty())
        width = caret_ < static_cast<int>(text_.length())
                    ? DisplayWidth(prefix_.length() + caret_ + 1) - caretX
                    : 0;
    caretRect_ = wxRect(caretX - scroll_, 0, width, height);
}

int EditText::HitTest(const wxPoint& point, bool insideOnly) const
{
    if (insideOnly && !rect_.Contains(point))
        return -1;
    if (text_.empty())
        return 0;
    // x is measured in display_ pixels from its start, so the search runs only over boundaries
    // after the prefix.
    const int x = point.x - rect_.x + scroll_;
    size_t low = prefix_.length();
    size_t count = text_.length();
    // Binary search for the last boundary no farther right than x; when the search moves up it
    // keeps the upper part's size, and it ends when count is 1.
    while (count > 1)
    {
        if (x >= DisplayWidth(low + count / 2))
        {
            low += count / 2;
            count -= count / 2;
        }
        else
        {
            count /= 2;
        }
    }
    const int before = DisplayWidth(low);
    const int after = DisplayWidth(low + 1);
    // Rounds to the nearer boundary. With 8-pixel characters and x 13, the search stops at
    // boundary 1 (8 pixels), and 13 - 8 >= 4 moves it to 2.
    if (x - before >= (after - before) / 2)
        ++low;
    return static_cast<int>(low - prefix_.length());
}

int EditText::InsertText(const wxString& inserted)
{
    wxString text;
    // Characters that IsPastableChar refuses are dropped before anything is counted.
    for (wxUniChar character : inserted)
        if (IsPastableChar(character))
            text += character;

    const int count = static_cast<int>(text.length());
    const int length = static_cast<int>(text_.length());
    const bool hasSelection = anchor_ != -1;
    // Overwrite replaces the character under the caret, but only without a selection and before
    // the end.
    const bool overwrite = !hasSelection && !insertMode_ && caret_ < length;
    int allowed = count;
    // A maximumLength_ of 0 or less means no limit.
    if (maximumLength_ > 0)
    {
        wxString after;
        if (hasSelection)
            after = text_.Left(selectionStart_) + text + text_.Mid(selectionEnd_);
        else
            after = text_.Left(caret_) + text + text_.Mid(caret_ + (overwrite ? 1 : 0));
        // A leading sign does not count against the maximum.
        const int maximum = maximumLength_ + (after.StartsWith("+") || after.StartsWith("-") ? 1 : 0);
        // The room is the maximum less the characters that stay. With maximum 3, text -12 and the
        // caret at the end, the result -123 starts with a sign, so the maximum becomes 4 and one
        // character fits.
        if (hasSelection)
            allowed = std::min(count, maximum - (length - (selectionEnd_ - selectionStart_)));
        else if (overwrite)
            allowed = std::min(count, maximum - length + 1);
        else
            allowed = std::min(count, maximum - length);
        // The room is negative when the text is already longer than the maximum, and is clamped to
        // 0.
        allowed = std::max(allowed, 0);
    }
    if (allowed > 0)
    {
        // Only the first allowed filtered characters go in.
        text.Truncate(allowed);
        if (hasSelection)
        {
            text_ = text_.Left(selectionStart_) + text + text_.Mid(selectionEnd_);
            caret_ = selectionStart_;
            anchor_ = -1;
        }
        else
        {
            text_ = text_.Left(caret_) + text + text_.Mid(caret_ + (overwrite ? 1 : 0));
        }
    }
    // The caret moves by what went in; when nothing is allowed, a selection stays and the caret
    // does not move.
    caret_ += allowed;
    RebuildDisplay();
    const int newLength = static_cast<int>(text_.length());
    // Auto-advance asks for the next control when the caret is at the end of a text exactly
    // maximumLength_ long. The -123 above is 4 long and does not advance, and Navigate acts here
    // only under ET_NAVIGATE_AT_ENDS.
    if (newLength == caret_ && caret_ == maximumLength_ && !(style_ & ET_NO_AUTO_ADVANCE))
        Navigate(true, false, false);
    SendTextUpdated();
    return allowed;
}

int EditText::InsertChar(wxUniChar character)
{
    return InsertText(wxString(character));
}

void EditText::SendTextUpdated()
{
    wxCommandEvent event(wxEVT_TEXT, id_);
    // The event is processed at once through the host's handler with the editor's id, after every
    // insert, even when nothing went in.
    host_->GetEventHandler()->ProcessEvent(event);
}

void EditText::Navigate(bool forward, bool tab, bool enter)
{
    // Calls that come from neither Tab nor Enter (arrow past an end, Backspace, auto-advance) move
    // the focus only under ET_NAVIGATE_AT_ENDS.
    if (!tab && !enter && !(style_ & ET_NAVIGATE_AT_ENDS))
        return;
    // A host without a parent has nobody to move the focus.
    wxWindow* parent = host_->GetParent();
    if (!parent)
        return;
    wxNavigationKeyEvent event;
    event.SetFromTab(true);
    event.SetDirection(forward);
    event.SetCurrentFocus(host_);
    event.SetEventObject(host_);
    // The id tells the receiver the cause: 1 for Tab, 2 for Enter, 0 otherwise.
    event.SetId(tab ? 1 : enter ? 2 : 0);
    parent->GetEventHandler()->ProcessEvent(event);
}

bool EditText::DeleteSelection()
{
    if (anchor_ == -1)
        return false;
    // Neither the display nor the host is updated here; callers send the text event.
    text_.erase(selectionStart_, selectionEnd_ - selectionStart_);
    caret_ = selectionStart_;
    anchor_ = -1;
    return true;
}

void EditText::Paste()
{
    if (!wxTheClipboard->Open())
        return;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
        {
            // The clipboard is closed before inserting, so it is not held open while the text
            // event's handlers run.
            wxTheClipboard->Close();
            InsertText(data.GetText());
            return;
        }
    }
    wxTheClipboard->Close();
}

void EditText::CopySelection() const
{
    const wxString selected = GetSelectedText();
    if (selected.empty() || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject(selected));
    wxTheClipboard->Close();
}

void EditText::MoveLeft(bool shift, bool control)
{
    // Without Shift, a selection collapses to its left end and the caret moves no further.
    if (!shift && anchor_ != -1)
    {
        caret_ = selectionStart_;
        anchor_ = -1;
        return;
    }
    // At the start, the key asks for the previous control instead.
    if (caret_ == 0)
    {
        Navigate(false, false, false);
        return;
    }
    if (shift && anchor_ == -1)
        anchor_ = caret_;
    --caret_;
    // Ctrl skips a run of the same kind. In "ab  cd", from 6 the caret goes to 4, before cd; from
    // 4 it goes to 2, past the spaces to just after ab.
    if (control && caret_ > 0)
    {
        const bool inSeparators = IsSeparatorAt(caret_) && IsSeparatorAt(caret_ - 1);
        while (caret_ > 0 && IsSeparatorAt(caret_ - 1) == inSeparators)
            --caret_;
    }
    // Normalise is needed only after Shift moves, which start or extend a selection.
    if (shift)
        Normalise();
}

void EditText::MoveRight(bool shift, bool control)
{
    const int length = static_cast<int>(text_.length());
    if (!shift && anchor_ != -1)
    {
        caret_ = selectionEnd_;
        anchor_ = -1;
        return;
    }
    // At the end, the key asks for the next control instead.
    if (caret_ >= length)
    {
        Navigate(true, false, false);
        return;
    }
    if (shift && anchor_ == -1)
        anchor_ = caret_;
    ++caret_;
    if (control && caret_ < length)
    {
        // Mirrors MoveLeft: in "ab  cd", Ctrl+Right from 0 goes to 2, after ab, and from 2 it goes
        // to 4, before cd.
        const bool inSeparators = IsSeparatorAt(caret_ - 1) && IsSeparatorAt(caret_);
        while (caret_ < length && IsSeparatorAt(caret_) == inSeparators)
            ++caret_;
    }
    if (shift)
        Normalise();
}

bool EditText::HandleKey(int keyCode, wxUniChar character, int modifiers, bool isCharEvent)
{
    const bool shift = modifiers & wxMOD_SHIFT;
    const bool control = modifiers & wxMOD_CONTROL;
    const bool clipboard = !(style_ & ET_NO_CLIPBOARD);
    const int length = static_cast<int>(text_.length());

    // Ctrl+V and Ctrl+C need Ctrl alone, without Shift or Alt. Ctrl+C without a selection falls
    // through and its key-down is passed on.
    if (keyCode == 'V' && modifiers == wxMOD_CONTROL && clipboard)
    {
        Paste();
        return true;
    }
    if (keyCode == 'C' && modifiers == wxMOD_CONTROL && anchor_ != -1 && clipboard)
    {
        CopySelection();
        return true;
    }
    switch (keyCode)
    {
    case WXK_TAB:
        // Without ET_TAB_NAVIGATES, Tab is left to the character handling below.
        if (!(style_ & ET_TAB_NAVIGATES))
            break;
        Navigate(!shift, true, false);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // The key-down goes on, so that its character event follows.
        if (!isCharEvent || (style_ & ET_NO_ENTER))
            return false;
        Navigate(true, false, true);
        return true;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // Delete removes the selection, or else the character after the caret; at the end with
        // nothing selected, the key goes on to the host. Consuming the key-down means no character
        // event follows for it.
        if (!DeleteSelection())
        {
            if (caret_ >= length)
                return false;
            text_.erase(caret_, 1);
        }
        SendTextUpdated();
        return true;
    case WXK_BACK:
        if (!DeleteSelection())
        {
            if (caret_ == 0)
            {
                // Backspace at the start passes the key on, except on an empty text under
                // ET_BACKSPACE_NAVIGATES, where it asks for the previous control.
                if (!text_.empty() || !(style_ & ET_BACKSPACE_NAVIGATES))
                    return false;
                Navigate(false, false, false);
                return true;
            }
            --caret_;
            text_.erase(caret_, 1);
        }
        SendTextUpdated();
        return true;
    case WXK_INSERT:
        // Toggles between insert and overwrite, which changes the caret's shape and whether typing
        // replaces the character under the caret.
        insertMode_ = !insertMode_;
        return true;
    case WXK_LEFT:
        MoveLeft(shift, control);
        return true;
    case WXK_RIGHT:
        MoveRight(shift, control);
        return true;
    case WXK_HOME:
        // Home without Shift drops a selection. Already at the start with no selection, the key is
        // passed on, and Shift anchors the selection at the old caret; End below works the same
        // way.
        if (!shift && anchor_ != -1)
        {
            caret_ = 0;
            anchor_ = -1;
            return true;
        }
        if (caret_ == 0)
            return false;
        if (shift && anchor_ == -1)
            anchor_ = caret_;
        caret_ = 0;
        if (shift)
            Normalise();
        return true;
    case WXK_END:
        if (!shift && anchor_ != -1)
        {
            caret_ = length;
            anchor_ = -1;
            return true;
        }
        if (caret_ >= length)
            return false;
        if (shift && anchor_ == -1)
            anchor_ = caret_;
        caret_ = length;
        if (shift)
            Normalise();
        return true;
    default:
        break;
    }
    // Other key-downs go on so that their character events arrive; only character events insert
    // text.
    if (!isCharEvent)
        return false;
    // Control characters and keys without a character are swallowed: they never reach the host.
    if (IsInsertableKey(keyCode, character))
        InsertChar(character);
    return true;
}

void EditText::OnKey(wxKeyEvent& event)
{
    // An unfocused editor passes every key on to the host.
    if (!focused_)
    {
        event.Skip();
        return;
    }
    const bool isCharEvent = event.GetEventType() == wxEVT_CHAR;
    if (!HandleKey(event.GetKeyCode(), event.GetUnicodeKey(), event.GetModifiers(), isCharEvent))
    {
        event.Skip();
        return;
    }
    // After any handled key the display is rebuilt from text_, because Delete and Backspace change
    // text_ without rebuilding it.
    RebuildDisplay();
    ScrollToCaret();
    Refresh();
}

void EditText::AutoScroll(int step)
{
    autoScrollStep_ = step;
    // The step is updated on every motion, while a timer that is already running keeps its
    // interval.
    if (!autoScrollTimer_.IsRunning())
        autoScrollTimer_.Start(autoScrollIntervalMs);
}

void EditText::StopDrag()
{
    dragging_ = false;
    autoScrollTimer_.Stop();
}

void EditText::CancelDrag()
{
    if (!dragging_)
        return;
    if (host_->HasCapture())
        host_->ReleaseMouse();
    StopDrag();
}

void EditText::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const wxEventType type = event.GetEventType();
    // A press inside the field places the caret and captures the host's mouse; the event is still
    // skipped so the host sees it too.
    if (type == wxEVT_LEFT_DOWN && !host_->HasCapture())
    {
        if (rect_.Contains(point))
        {
            caret_ = HitTest(point, false);
            anchor_ = -1;
            Refresh();
            host_->CaptureMouse();
            dragging_ = true;
        }
        event.Skip();
        return;
    }
    if (type == wxEVT_MOTION && dragging_ && focused_)
    {
        // Left of the field, scrolling starts only while scroll_ is not at the -1 start; right of
        // it, only below the limit. The speed grows with the distance from the edge.
        if (point.x < rect_.x)
        {
            if (scroll_ >= 0)
                AutoScroll(-AutoScrollSpeed(rect_.x - point.x));
        }
        else if (point.x > rect_.x + rect_.width)
        {
            if (scroll_ < GetScrollLimit())
                AutoScroll(AutoScrollSpeed(point.x - (rect_.x + rect_.width - 1)));
        }
        else
        {
            // Inside the field the timer stops, and the selection runs from where the caret was
            // before the drag's first move to the point; the motion is not passed on.
            autoScrollTimer_.Stop();
            const int previous = caret_;
            caret_ = HitTest(point, false);
            if (anchor_ == -1)
                anchor_ = previous;
            Normalise();
            Refresh();
        }
        return;
    }
    if (type == wxEVT_LEFT_UP && dragging_)
    {
        // The release frees the capture and ends the drag; a release without a drag goes straight
        // on to the host.
        CancelDrag();
        event.Skip();
        return;
    }
    // A double-click in a focused field selects the whole text and is not passed on.
    if (type == wxEVT_LEFT_DCLICK && focused_ && rect_.Contains(point))
    {
        if (!text_.empty())
        {
            caret_ = static_cast<int>(text_.length());
            anchor_ = 0;
            Normalise();
            Refresh();
        }
        return;
    }
    event.Skip();
}

void EditText::OnMouseCaptureLost(wxMouseCaptureLostEvent& event)
{
    // When capture is lost mid-drag there is nothing to release, so only the drag state ends.
    if (!dragging_)
    {
        event.Skip();
        return;
    }
    StopDrag();
}

void EditText::OnAutoScrollTimer(wxTimerEvent&)
{
    if (!focused_)
    {
        autoScrollTimer_.Stop();
        return;
    }
    scroll_ += autoScrollStep_;
    const int limit = GetScrollLimit();
    // The scroll is clamped at -1 or at the limit, which also stops the timer; scroll 2 with step
    // -3 becomes -1.
    if (scroll_ < 0)
    {
        scroll_ = -1;
        autoScrollTimer_.Stop();
    }
    else if (scroll_ >= limit)
    {
        scroll_ = limit;
        autoScrollTimer_.Stop();
    }
    // The caret follows the field's edge in the scroll direction, extending the selection from its
    // previous position.
    const int edge = autoScrollStep_ <= 0 ? rect_.x : rect_.x + rect_.width;
    const int previous = caret_;
    caret_ = HitTest(wxPoint(edge, rect_.y), false);
    if (anchor_ == -1)
        anchor_ = previous;
    Normalise();
    Refresh();
}

void EditText::Paint(wxDC& dc, bool drawText)
{
    // A field with no area draws nothing.
    if (rect_.width <= 0 || rect_.height <= 0)
        return;
    // Everything is drawn into a field-sized bitmap, so text beyond the field is clipped.
    wxBitmap bitmap(rect_.width, rect_.height);
    wxMemoryDC memory(bitmap);
    memory.SetFont(font_);
    memory.SetPen(*wxTRANSPARENT_PEN);
    memory.SetBrush(wxBrush(backgroundColour_));
    memory.DrawRectangle(0, 0, rect_.width, rect_.height);
    if (anchor_ == -1)
    {
        // The caret shows only when there is no selection; UpdateCaret first brings its rectangle
        // up to date.
        UpdateCaret();
        memory.SetBrush(wxBrush(caretColour_));
        memory.DrawRectangle(caretRect_);
    }
    else
    {
        // Without text the selection has no width.
        const wxString shown = drawText ? display_ : wxString();
        const auto widthTo = [&](int index) { return TextWidth(shown.Left(prefix_.length() + index)); };
        const int startX = widthTo(selectionStart_) - scroll_;
        const int endX = widthTo(selectionEnd_) - scroll_;
        memory.SetBrush(wxBrush(selectionColour_));
        memory.DrawRectangle(startX, 0, endX - startX, rect_.height);
    }
    if (drawText)
    {
        memory.SetTextForeground(focused_ ? focusedTextColour_ : textColour_);
        memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Text starts at -scroll_, so the default -1 puts it one pixel inside the field.
        memory.DrawText(display_, -scroll_, 0);
    }
    // The bitmap must leave the memory DC before it is drawn to the target.
    memory.SelectObject(wxNullBitmap);
    dc.DrawBitmap(bitmap, rect_.GetTopLeft(), false);
}

// clang-format off
wxBEGIN_EVENT_TABLE(EditText, wxEvtHandler)
    EVT_KEY_DOWN(EditText::OnKey)
    EVT_CHAR(EditText::OnKey)
    EVT_MOUSE_EVENTS(EditText::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(EditText::OnMouseCaptureLost)
    EVT_TIMER(autoScrollTimerId, EditText::OnAutoScrollTimer)
wxEND_EVENT_TABLE()
