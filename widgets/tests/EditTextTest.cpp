/*
 * Drives an EditText, pushed as an event handler onto a plain host window, with synthetic key and
 * mouse events, then checks its text, caret, selection, scroll and painting. Every keystroke goes
 * through Press, which sends a key-down and, when no handler takes it, the matching character
 * event. A key the field does not take falls through to the host's own handlers, which count it.
 * The fixture also counts text updates carrying the field's id 7 and records navigation events at
 * the parent panel as a direction letter and an id. TearDown pops the last field made; the Keys
 * test pops each field itself so that the next Make starts from the host's own handlers.
 */
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>

#include "widgets/controls/EditText.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{
// One keystroke, or one typed character when `typed` is set.
struct Stroke
{
    int keyCode = 0;
    int modifiers = wxMOD_NONE;
    // A nonzero value makes Press send a lone character event and ignore keyCode and modifiers.
    wxUniChar::value_type typed = 0;
};

// With no typed character, Press sends this stroke as a key-down first, and only then possibly as
// a character.
Stroke Key(int keyCode, int modifiers = wxMOD_NONE)
{
    return {keyCode, modifiers, 0};
}

std::vector<Stroke> Type(const char* utf8)
{
    std::vector<Stroke> strokes;
    for (wxUniChar character : wxString::FromUTF8(utf8))
        strokes.push_back({0, wxMOD_NONE, character.GetValue()});
    return strokes;
}

// These two overloads let Strokes mix single keys and whole sequences in one call.
void Append(std::vector<Stroke>& strokes, const Stroke& stroke)
{
    strokes.push_back(stroke);
}

void Append(std::vector<Stroke>& strokes, const std::vector<Stroke>& more)
{
    strokes.insert(strokes.end(), more.begin(), more.end());
}

// The fold expression appends each argument in order, so Strokes(Key(WXK_END), Type("0")) gives
// End, then '0'.
template <class... Parts> std::vector<Stroke> Strokes(const Parts&... parts)
{
    std::vector<Stroke> strokes;
    (Append(strokes, parts), ...);
    return strokes;
}

std::vector<Stroke> Repeat(const Stroke& stroke, int count)
{
    return std::vector<Stroke>(count, stroke);
}

// Fills the event's fields directly and hands it to the window's top handler, which is the pushed
// EditText. The result is true only when some handler took the event without skipping it; the
// host's counting handlers always skip.
bool Process(wxWindow* window, wxEventType type, int keyCode, wxUniChar::value_type character, int modifiers)
{
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    event.m_uniChar = character;
    event.m_controlDown = modifiers & wxMOD_CONTROL;
    event.m_shiftDown = modifiers & wxMOD_SHIFT;
    event.m_altDown = modifiers & wxMOD_ALT;
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

// As the toolkit does: a key-down that nobody takes is followed by its character event. Ctrl with
// a letter types its control code; characters beyond Latin-1 come without a key code.
void Press(wxWindow* window, const Stroke& stroke)
{
    if (stroke.typed)
    {
        // Only codes below 256 double as a key code; U+0436 arrives as WXK_NONE with just its
        // Unicode value.
        Process(window, wxEVT_CHAR, stroke.typed < 256 ? int(stroke.typed) : WXK_NONE, stroke.typed,
                wxMOD_NONE);
        return;
    }
    // Keys below WXK_START stand for their own character; special keys such as the arrows carry
    // none.
    const wxUniChar::value_type character = stroke.keyCode < WXK_START ? stroke.keyCode : WXK_NONE;
    // A key-down the field takes gets no character event, just as the toolkit sends none.
    if (Process(window, wxEVT_KEY_DOWN, stroke.keyCode, character, stroke.modifiers))
        return;
    int charCode = stroke.keyCode;
    // Ctrl with A to Z gives control codes 1 to 26: 'V' is 86, and 86 - ('A' - 1) = 86 - 64 = 22.
    if ((stroke.modifiers & wxMOD_CONTROL) && charCode >= 'A' && charCode <= 'Z')
        charCode -= 'A' - 1;
    Process(window, wxEVT_CHAR, charCode, charCode < WXK_START ? charCode : WXK_NONE, stroke.modifiers);
}

// Because ASSERT_TRUE returns from the enclosing function, a failed Open leaves only this helper;
// the test goes on with the clipboard as it was.
void SetClipboardText(const wxString& text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// The field's place inside the host. Clicks and painted pixels are measured from its origin at (2,
// 2), and its width of 150 sets the right-aligned scroll.
const wxRect fieldRect(2, 2, 150, 16);

class EditTextTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The panel is the host's parent, where navigation requests are seen; each is recorded as
        // "F" or "B" and then the event's id, so Tab followed by Shift+Tab gives "F1 B1 ".
        parent = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 60));
        parent->Bind(wxEVT_NAVIGATION_KEY, [this](wxNavigationKeyEvent& event)
                     { navigation += wxString(event.GetDirection() ? "F" : "B") << event.GetId() << " "; });
        host = new wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 20));
        host->SetFont(font);
        // Make gives every field the id 7, so each text event must carry it; updates counts how
        // many the strokes caused.
        host->Bind(wxEVT_TEXT,
                   [this](wxCommandEvent& event)
                   {
                       EXPECT_EQ(event.GetId(), 7);
                       ++updates;
                   });
        // The host lets keys go on, as a window without key handling does.
        const auto passedOn = [this](wxKeyEvent& event)
        {
            ++keysPassedOn;
            event.Skip();
        };
        // Both event kinds go through one counter, so a key the field ignores entirely counts
        // twice: once as a key-down and once as a character.
        host->Bind(wxEVT_KEY_DOWN, passedOn);
        host->Bind(wxEVT_CHAR, passedOn);
    }

    void TearDown() override
    {
        // A non-null editor means a field is still pushed. Mouse capture left by an unfinished
        // drag is released before the field is popped, and the true argument deletes the popped
        // field.
        if (editor)
        {
            if (host->HasCapture())
                host->ReleaseMouse();
            host->PopEventHandler(true);
        }
        GuiTest::TearDown();
    }

    // Pushing the field in front of the host makes it see every key and mouse event before the
    // host's counting handlers do.
    EditText& Make(int style, int maximumLength, const char* text, const wxRect& rect = fieldRect)
    {
        editor = new EditText(host, 7, wxString::FromUTF8(text), maximumLength, rect, font, style);
        host->PushEventHandler(editor);
        return *editor;
    }

    // The width of the text in the editor's font.
    int Width(const wxString& text) const
    {
        // Measures with the same font as the field on a 1x1 memory bitmap, so expected caret,
        // scroll and click positions match what the field computes.
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        return dc.GetTextExtent(text).x;
    }

    // Shared by the field and by Width, so measured widths agree with the field's layout.
    wxFont font = wxFont(wxFontInfo(10).FaceName("Liberation Sans"));
    wxPanel* parent = nullptr;
    wxWindow* host = nullptr;
    EditText* editor = nullptr;
    int updates = 0;
    int keysPassedOn = 0;
    wxString navigation;
};

TEST_F(EditTextTest, Keys)
{
    // Numeric fields are right-aligned here; in "a sign does not count" the leading '-' leaves
    // room for a third digit under a maximum length of 3.
    const int numeric = ET_NUMERIC | ET_ALIGN_RIGHT;
    const int atEnds = ET_NAVIGATE_AT_ENDS;
    struct Case
    {
        const char* name;
        int style;
        int maximumLength;
        const char* text;
        bool selectAll;
        const char* clipboard; // or null to leave it
        std::vector<Stroke> strokes;
        // expected
        const char* result;
        int caret;
        // -1 for both means that nothing is selected.
        int selectionStart, selectionEnd;
        int updates;
        // A value of 1 means the key-down passed on but its character was taken; a value of 2
        // means neither was taken.
        int passedOn;
        // The expected record at the parent, for example "F0 " when filling the field moves on.
        const char* navigation;
    };
    // clang-format off
    const Case cases[] = {
        {"a sign does not count", numeric, 3, "-10", false, nullptr, Strokes(Key(WXK_END), Type("0")), "-100", 4, -1, -1, 1, 0, ""},
        {"a full field takes nothing", numeric, 3, "123", false, nullptr, Strokes(Key(WXK_END), Type("4")), "123", 3, -1, -1, 1, 0, ""},
        {"filling moves on", atEnds, 3, "12", false, nullptr, Strokes(Key(WXK_END), Type("3")), "123", 3, -1, -1, 1, 0, "F0 "},
        {"filling stays", atEnds | ET_NO_AUTO_ADVANCE, 3, "12", false, nullptr, Strokes(Key(WXK_END), Type("3")), "123", 3, -1, -1, 1, 0, ""},
        {"typing replaces the selection", numeric, 3, "50", true, nullptr, Type("7"), "7", 1, -1, -1, 1, 0, ""},
        {"overwrite appends at the end", 0, 0, "abc", false, nullptr, Strokes(Key(WXK_INSERT), Key(WXK_END), Type("d")), "abcd", 4, -1, -1, 1, 0, ""},
        {"overwrite replaces one", 0, 0, "abc", false, nullptr, Strokes(Key(WXK_INSERT), Type("x")), "xbc", 1, -1, -1, 1, 0, ""},
        {"overwrite paste replaces one", 0, 0, "abc", false, "12", {Key(WXK_INSERT), Key('V', wxMOD_CONTROL)}, "12bc", 2, -1, -1, 1, 0, ""},
        {"paste drops control characters", 0, 0, "", false, "a\tb", {Key('V', wxMOD_CONTROL)}, "ab", 2, -1, -1, 1, 0, ""},
        {"Ctrl+Shift+V is no paste", 0, 0, "", false, "zz", {Key('V', wxMOD_CONTROL | wxMOD_SHIFT)}, "", 0, -1, -1, 0, 1, ""},
        {"no clipboard", ET_NO_CLIPBOARD, 0, "", false, "zz", {Key('V', wxMOD_CONTROL)}, "", 0, -1, -1, 0, 1, ""},
        {"copy and paste", 0, 0, "hello", true, "", {Key('C', wxMOD_CONTROL), Key(WXK_END), Key('V', wxMOD_CONTROL)}, "hellohello", 10, -1, -1, 1, 0, ""},
        {"typed beyond Latin-1", 0, 0, "", false, nullptr, Type("\u00fc\u0436"), "\u00fc\u0436", 2, -1, -1, 2, 0, ""},
        {"Escape is swallowed", 0, 0, "ab", false, nullptr, {Key(WXK_ESCAPE)}, "ab", 0, -1, -1, 0, 1, ""},
        {"Backspace at the start goes on", atEnds | ET_BACKSPACE_NAVIGATES, 0, "ab", false, nullptr, {Key(WXK_BACK)}, "ab", 0, -1, -1, 0, 2, ""},
        {"Backspace on empty moves back", atEnds | ET_BACKSPACE_NAVIGATES, 0, "", false, nullptr, {Key(WXK_BACK)}, "", 0, -1, -1, 0, 0, "B0 "},
        {"Backspace on empty needs both flags", ET_BACKSPACE_NAVIGATES, 0, "", false, nullptr, {Key(WXK_BACK)}, "", 0, -1, -1, 0, 0, ""},
        {"Backspace on empty goes on", atEnds, 0, "", false, nullptr, {Key(WXK_BACK)}, "", 0, -1, -1, 0, 2, ""},
        {"Backspace deletes", 0, 0, "abc", false, nullptr, {Key(WXK_END), Key(WXK_BACK)}, "ab", 2, -1, -1, 1, 0, ""},
        {"Delete deletes the selection", 0, 0, "abcd", false, nullptr, Strokes(Repeat(Key(WXK_RIGHT, wxMOD_SHIFT), 2), Key(WXK_DELETE)), "cd", 0, -1, -1, 1, 0, ""},
        {"Delete at the end goes on", 0, 0, "ab", false, nullptr, {Key(WXK_END), Key(WXK_NUMPAD_DELETE)}, "ab", 2, -1, -1, 0, 2, ""},
        {"Shift+Home selects", 0, 0, "abcd", false, nullptr, {Key(WXK_END), Key(WXK_HOME, wxMOD_SHIFT)}, "abcd", 0, 0, 4, 0, 0, ""},
        {"Right drops a selection at its end", 0, 0, "abcd", true, nullptr, {Key(WXK_RIGHT)}, "abcd", 4, -1, -1, 0, 0, ""},
        {"Left drops a selection at its start", 0, 0, "abcd", true, nullptr, {Key(WXK_LEFT)}, "abcd", 0, -1, -1, 0, 0, ""},
        {"Left at the start moves back", atEnds, 0, "ab", false, nullptr, {Key(WXK_LEFT)}, "ab", 0, -1, -1, 0, 0, "B0 "},
        {"Right at the end moves on", atEnds, 0, "ab", false, nullptr, {Key(WXK_END), Key(WXK_RIGHT)}, "ab", 2, -1, -1, 0, 0, "F0 "},
        {"ends do not move without the flag", 0, 0, "ab", false, nullptr, {Key(WXK_LEFT), Key(WXK_END), Key(WXK_RIGHT)}, "ab", 2, -1, -1, 0, 0, ""},
        {"Tab", ET_TAB_NAVIGATES, 0, "", false, nullptr, {Key(WXK_TAB), Key(WXK_TAB, wxMOD_SHIFT)}, "", 0, -1, -1, 0, 0, "F1 B1 "},
        {"Tab is swallowed", 0, 0, "", false, nullptr, {Key(WXK_TAB)}, "", 0, -1, -1, 0, 1, ""},
        {"Enter", 0, 0, "", false, nullptr, {Key(WXK_RETURN), Key(WXK_NUMPAD_ENTER)}, "", 0, -1, -1, 0, 2, "F2 F2 "},
        {"Enter goes on", ET_NO_ENTER, 0, "", false, nullptr, {Key(WXK_RETURN)}, "", 0, -1, -1, 0, 2, ""},
        {"Ctrl+Left, two spaces, once", 0, 0, "ab  cd", false, nullptr, {Key(WXK_END), Key(WXK_LEFT, wxMOD_CONTROL)}, "ab  cd", 4, -1, -1, 0, 0, ""},
        {"Ctrl+Left, two spaces, twice", 0, 0, "ab  cd", false, nullptr, Strokes(Key(WXK_END), Repeat(Key(WXK_LEFT, wxMOD_CONTROL), 2)), "ab  cd", 2, -1, -1, 0, 0, ""},
        {"Ctrl+Left, two spaces, thrice", 0, 0, "ab  cd", false, nullptr, Strokes(Key(WXK_END), Repeat(Key(WXK_LEFT, wxMOD_CONTROL), 3)), "ab  cd", 0, -1, -1, 0, 0, ""},
        {"Ctrl+Left, one space, twice", 0, 0, "ab cd", false, nullptr, Strokes(Key(WXK_END), Repeat(Key(WXK_LEFT, wxMOD_CONTROL), 2)), "ab cd", 0, -1, -1, 0, 0, ""},
        {"Ctrl+Left over an accent", 0, 0, "caf\u00e9 au", false, nullptr, Strokes(Key(WXK_END), Repeat(Key(WXK_LEFT, wxMOD_CONTROL), 2)), "caf\u00e9 au", 0, -1, -1, 0, 0, ""},
        {"Ctrl+Shift+Right selects a word", 0, 0, "ab cd", false, nullptr, {Key(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT)}, "ab cd", 2, 0, 2, 0, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // Names the failing case in each assertion's message.
        SCOPED_TRACE(c.name);
        if (c.clipboard)
            SetClipboardText(wxString::FromUTF8(c.clipboard));
        EditText& field = Make(c.style, c.maximumLength, c.text);
        // Passing true selects all of the text, which "typing replaces the selection" and the
        // Right or Left cases need.
        field.SetFocus(c.selectAll);
        // Reset after Make and SetFocus, so that only events caused by the strokes below are
        // counted.
        updates = keysPassedOn = 0;
        navigation.clear();
        for (const Stroke& stroke : c.strokes)
            Press(host, stroke);
        EXPECT_EQ(field.GetText(), wxString::FromUTF8(c.result));
        EXPECT_EQ(field.GetCaret(), c.caret);
        EXPECT_EQ(field.GetSelectionStart(), c.selectionStart);
        EXPECT_EQ(field.GetSelectionEnd(), c.selectionEnd);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(keysPassedOn, c.passedOn);
        EXPECT_EQ(navigation, c.navigation);
        // Pops and deletes this case's field before the next Make pushes a new one; clearing
        // editor keeps TearDown from popping again.
        host->PopEventHandler(true);
        editor = nullptr;
    }
}

// Without SetFocus the field takes no keys. End counts twice, as a key-down and as a character,
// and the typed 'x' counts once, for 3.
TEST_F(EditTextTest, KeysPassThroughAnUnfocusedField)
{
    EditText& field = Make(0, 0, "ab");
    Press(host, Key(WXK_END));
    Press(host, Type("x")[0]);
    EXPECT_EQ(field.GetText(), "ab");
    EXPECT_EQ(field.GetCaret(), 0);
    EXPECT_EQ(keysPassedOn, 3);
}

TEST_F(EditTextTest, RightAlignedTextEndsOnePixelInsideTheField)
{
    // A maximum length of 3 with "42" leaves room for one more digit.
    EditText& field = Make(ET_NUMERIC | ET_ALIGN_RIGHT, 3, "42");
    field.SetFocus(false);
    Press(host, Key(WXK_END));
    const int width = Width("42");
    field.UpdateCaret();
    // The scroll is the text width minus the field width: if "42" were 14 pixels wide, 14 - 150 =
    // -136 puts its end at the right edge.
    EXPECT_EQ(field.GetScroll(), width - fieldRect.width);
    // A one-pixel caret in the field's last column, spanning the full height of 16.
    EXPECT_EQ(field.GetCaretRect(), wxRect(fieldRect.width - 1, 0, 1, fieldRect.height));
}

TEST_F(EditTextTest, PaintsCaretSelectionAndText)
{
    EditText& field = Make(0, 0, "ab");
    const wxColour text(255, 0, 0), focused(255, 255, 255), background(0, 128, 0), selection(0, 0, 255),
        caret(255, 255, 0);
    // Distinct pure colours let each painted pixel be matched exactly to one role.
    field.SetColours(text, focused, background, selection, caret);
    const auto paint = [&](bool drawText)
    { return PaintToImage(host->GetClientSize(), [&](wxDC& dc) { field.Paint(dc, drawText); }); };
    const auto at = [&](const wxImage& image, int x, int y)
    { return PixelAt(image, fieldRect.x + x, fieldRect.y + y); };

    // The insert caret stands one pixel left of the text, which starts one pixel inside.
    field.SetFocus(false);
    const wxImage withCaret = paint(true);
    EXPECT_EQ(at(withCaret, 0, 0), caret);
    EXPECT_EQ(at(withCaret, 0, fieldRect.height - 1), caret);
    EXPECT_EQ(at(withCaret, fieldRect.width - 1, 0), background);
    // The pixel at (0, 0) lies outside the field at (2, 2) and must keep the canvas colour.
    EXPECT_EQ(PixelAt(withCaret, 0, 0), wxColour(255, 0, 255)) << "nothing outside the field";
    bool focusedInk = false;
    // Scans the text's span, which starts one pixel in, for any pixel in the focused text colour
    // rather than testing one exact pixel.
    for (int y = 0; y < fieldRect.height; ++y)
        for (int x = 1; x < Width("ab") + 1; ++x)
            focusedInk = focusedInk || at(withCaret, x, y) == focused;
    EXPECT_TRUE(focusedInk);

    // Passing true selects all of the text, so the selection colour runs from x 1 to Width("ab"),
    // and the background is back two pixels further on.
    field.SetFocus(true);
    const wxImage selected = paint(true);
    EXPECT_EQ(at(selected, 1, 0), selection);
    EXPECT_EQ(at(selected, Width("ab"), 0), selection);
    EXPECT_EQ(at(selected, Width("ab") + 2, 0), background);
    // Without its text a field shows no selection.
    EXPECT_EQ(at(paint(false), 1, 0), background);
}

// Tab, Left at the start and Enter would each request navigation, but a field on a top-level frame
// sends none of them.
TEST_F(EditTextTest, NavigationWithoutAParentSendsNothing)
{
    // A top-level window has no parent to move the focus.
    wxFrame* lonely = new wxFrame(nullptr, wxID_ANY, "lonely");
    int received = 0;
    lonely->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent&) { ++received; });
    // The flags turn Tab and moves past either end into navigation requests.
    EditText* field = new EditText(lonely, 7, "", 0, fieldRect, font, ET_TAB_NAVIGATES | ET_NAVIGATE_AT_ENDS);
    lonely->PushEventHandler(field);
    field->SetFocus(false);
    Press(lonely, Key(WXK_TAB));
    Press(lonely, Key(WXK_LEFT));
    Press(lonely, Key(WXK_RETURN));
    EXPECT_EQ(received, 0);
    lonely->PopEventHandler(true);
    // The field is popped and deleted before the frame is destroyed.
    lonely->Destroy();
}

TEST_F(EditTextTest, ClicksPlaceTheCaret)
{
    EditText& field = Make(0, 0, "abc");
    field.SetFocus(false);
    const int a = Width("a"), ab = Width("ab");
    // The text starts one pixel inside the field.
    const auto at = [&](int textX) { return wxPoint(fieldRect.x + 1 + textX, fieldRect.y + 4); };
    struct Click
    {
        wxPoint point;
        int caret;
    };
    // A click in the right half of a character puts the caret after it, and one in the left half
    // puts it before: Width("ab") - 1 gives 2, while a point just left of b's middle gives 1.
    const Click clicks[] = {
        {at(ab + 40), 3},              // right of the last character
        {at(ab - 1), 2},               // right half of "b"
        {at(a + (ab - a) / 2 - 1), 1}, // left half of "b"
        {at(0), 0},
    };
    for (const Click& click : clicks)
    {
        // A press starts a drag, which captures the mouse; the release ends it and gives the
        // capture back.
        SendMouse(host, wxEVT_LEFT_DOWN, click.point);
        EXPECT_TRUE(field.IsDragging());
        SendMouse(host, wxEVT_LEFT_UP, click.point);
        EXPECT_FALSE(field.IsDragging());
        EXPECT_FALSE(host->HasCapture());
        EXPECT_EQ(field.GetCaret(), click.caret) << click.point.x;
    }
}

TEST_F(EditTextTest, DragPastTheRightEdgeScrollsToTheEnd)
{
    const wxRect narrow(2, 2, 60, 16);
    const char* text = "01234567890123456789";
    EditText& field = Make(0, 0, text, narrow);
    field.SetFocus(false);
    // The press is 3 pixels inside the narrow field, on its first characters.
    SendMouse(host, wxEVT_LEFT_DOWN, wxPoint(narrow.x + 3, 5));
    SendMouse(host, wxEVT_MOTION, wxPoint(narrow.GetRight() + 100, 5), true);
    // The move past the edge leaves the scroll at -1 at first; it advances only as pending timer
    // events run.
    EXPECT_EQ(field.GetScroll(), -1) << "scrolls on the timer, not at once";

    // The limit is the text width minus the field width. At the limit the caret sits after all 20
    // characters, and the selection runs from the press at 0 to 20.
    RunPendingEventsUntil([&field] { return field.GetScroll() >= field.GetScrollLimit(); });
    EXPECT_EQ(field.GetScrollLimit(), Width(text) - narrow.width);
    EXPECT_EQ(field.GetScroll(), field.GetScrollLimit());
    EXPECT_EQ(field.GetCaret(), 20);
    EXPECT_EQ(field.GetSelectionStart(), 0);
    EXPECT_EQ(field.GetSelectionEnd(), 20);
    SendMouse(host, wxEVT_LEFT_UP, wxPoint(narrow.GetRight() + 100, 5));
    EXPECT_FALSE(host->HasCapture());
}

TEST_F(EditTextTest, LostCaptureEndsTheDrag)
{
    EditText& field = Make(0, 0, "abcdef");
    field.SetFocus(false);
    SendMouse(host, wxEVT_LEFT_DOWN, wxPoint(fieldRect.x + 1, 5));
    ASSERT_TRUE(host->HasCapture());
    // Releasing the capture and then sending the lost-capture event by hand plays out the toolkit
    // taking the mouse away mid-drag.
    host->ReleaseMouse();
    wxMouseCaptureLostEvent lost(host->GetId());
    host->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(field.IsDragging());
    // A later move with the button down must neither move the caret nor select anything.
    SendMouse(host, wxEVT_MOTION, wxPoint(fieldRect.x + Width("abcd"), 5), true);
    EXPECT_EQ(field.GetCaret(), 0);
    EXPECT_EQ(field.GetSelectionStart(), -1);
}
} // namespace
