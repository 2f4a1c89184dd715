#pragma once

#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/timer.h>

class wxDC;
class wxWindow;

// Style flags of EditText, combined by OR.
enum EditTextStyle
{
    ET_NO_CLIPBOARD = 0x1,     // Ctrl+C and Ctrl+V are not handled
    ET_ALIGN_RIGHT = 0x2,      // text shorter than the field is right-aligned
    ET_ALIGN_CENTRE = 0x4,     // text shorter than the field is centred
    ET_NAVIGATE_AT_ENDS = 0x8, // moving past either end, filling the text, Backspace on empty move the focus
    ET_NUMERIC = 0x10,         // the preferred height is that of digits, without descent
    ET_NO_ENTER = 0x20,        // Enter is passed on to the host
    ET_TAB_NAVIGATES = 0x40,   // Tab and Shift+Tab move the focus
    ET_NO_AUTO_ADVANCE = 0x80, // filling the text does not move the focus on
    ET_BACKSPACE_NAVIGATES = 0x100, // Backspace on an empty text moves the focus back
};

// A single-line text editor that lives inside a host window rather than being one: the host
// pushes it onto its event-handler chain, so the host's key and mouse events pass through it first
// and what it does not use goes on to the host. It edits within a rectangle of the host and paints
// when the host asks. Every edit is told to the host as a wxEVT_TEXT command event with the
// editor's id; moving the focus is asked of the host's parent with a navigation-key event.
class EditText : public wxEvtHandler
{
public:
    EditText(wxWindow* host, int id, const wxString& text, int maximumLength, const wxRect& rect,
             const wxFont& font, int style, const wxString& prefix = wxString(),
             const wxString& suffix = wxString());
    ~EditText() override;

    void SetRect(const wxRect& rect);
    const wxRect& GetRect() const { return rect_; }
    void SetColours(const wxColour& text, const wxColour& focusedText, const wxColour& background,
                    const wxColour& selection, const wxColour& caret);
    void SetBackgroundColour(const wxColour& colour) { backgroundColour_ = colour; }
    void SetTextColour(const wxColour& colour) { textColour_ = colour; }
    void SetFont(const wxFont& font);

    // The logical focus: caret shown and keys edited. The host gives and takes it.
    void SetFocus(bool selectAll);
    void KillFocus();
    bool HasFocus() const { return focused_; }

    const wxString& GetText() const { return text_; }
    // Replaces the text without an event or a repaint; the caret and selection stay inside it.
    void SetText(const wxString& text);
    wxString GetSelectedText() const;

    // The size the field needs to show the sample between prefix and suffix (the current text
    // when the sample is empty).
    wxSize MeasureText(const wxString& sample) const;
    // Draws the field at its rectangle; without `drawText` only the background and the caret.
    void Paint(wxDC& dc, bool drawText);

    // Both return how many characters went in; refused characters still send the text event.
    int InsertText(const wxString& text);
    int InsertChar(wxUniChar character);

    // The character index under a point of the host; -1 outside the field when `insideOnly`.
    int HitTest(const wxPoint& point, bool insideOnly) const;
    void ScrollToCaret();
    void UpdateCaret();

    // Ends a mouse selection without a release, letting the host's capture go: a window that is
    // disabled mid-drag never gets the release.
    void CancelDrag();

    int GetCaret() const { return caret_; }
    // Both -1 without a selection.
    int GetSelectionStart() const { return anchor_ == -1 ? -1 : selectionStart_; }
    int GetSelectionEnd() const { return anchor_ == -1 ? -1 : selectionEnd_; }
    int GetScroll() const { return scroll_; }
    // The width of the whole displayed text less the field's: the largest scroll.
    int GetScrollLimit() const;
    bool IsDragging() const { return dragging_; }
    const wxRect& GetCaretRect() const { return caretRect_; }

private:
    bool HandleKey(int keyCode, wxUniChar character, int modifiers, bool isCharEvent);
    void Paste();
    void CopySelection() const;
    bool DeleteSelection();
    void MoveLeft(bool shift, bool control);
    void MoveRight(bool shift, bool control);
    void Navigate(bool forward, bool tab, bool enter);
    void SendTextUpdated();
    void RebuildDisplay();
    void Normalise();
    void Refresh();
    void AutoScroll(int step);
    void StopDrag();
    // The width of the displayed text up to `length` characters.
    int DisplayWidth(size_t length) const;
    int TextWidth(const wxString& text) const;
    bool IsSeparatorAt(int index) const;

    void OnKey(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnAutoScrollTimer(wxTimerEvent& event);

    wxString text_;
    wxString prefix_;
    wxString suffix_;
    wxString display_;
    int caret_ = 0;
    int scroll_ = -1;
    int anchor_ = -1;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    bool insertMode_ = true;
    wxRect rect_;
    int blockWidth_ = 0;
    wxFont font_;
    wxWindow* host_;
    wxBitmap measuringBitmap_;
    mutable wxMemoryDC measuring_;
    wxTimer autoScrollTimer_;
    int maximumLength_;
    wxRect caretRect_;
    bool caretShown_ = false;
    bool dragging_ = false;
    int autoScrollStep_ = 1;
    wxColour textColour_ = *wxRED;
    wxColour focusedTextColour_ = *wxWHITE;
    wxColour backgroundColour_ = *wxGREEN;
    wxColour selectionColour_ = *wxWHITE;
    wxColour caretColour_ = *wxBLUE;
    int style_;
    bool focused_ = false;
    int id_;

    wxDECLARE_EVENT_TABLE();
};
