#pragma once

#include <functional>

#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/image.h>

// Shared support of the widget tests that need a display. The first GuiTest in a test binary starts
// the toolkit (on X11, with HOME, the XDG folders and TMPDIR in a private temporary folder, so that
// nothing touches the real home); it stays up until the binary ends. A toolkit assertion fails
// the running test.

// The toolkit is up after this; false when it cannot start (no display).
bool StartGuiTesting();

// Starts the toolkit, and makes the process's private home, as a fixture's first base, before a
// later base points TMPDIR at a test's own folder: made in there, the home would go with that test.
struct GuiTestingStarted
{
    GuiTestingStarted() { StartGuiTesting(); }
};

// Gives each test a real frame, shown on the screen, as the parent of the windows under test.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* frame = nullptr;
};

// Handles everything queued: pending and posted events, idle processing, windows destroyed late.
void RunPendingEvents();
// Handles events until done holds; false when it never did before the deadline.
bool RunPendingEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kPatience);

// Sends a synthesised mouse event straight to the window's handler, as the toolkit would deliver it
// (position in client coordinates). The left button counts as down for a left press, a left
// double click and motion with `leftDown`. Modifiers are wxMOD_ flags.
void SendMouse(wxWindow* window, wxEventType type, const wxPoint& position, bool leftDown = false,
               int modifiers = wxMOD_NONE);
void SendWheel(wxWindow* window, const wxPoint& position, int rotation, int modifiers = wxMOD_NONE);
// Sends a key event (wxEVT_KEY_DOWN, wxEVT_CHAR, wxEVT_CHAR_HOOK, ...) to the window's handler.
// Returns whether a handler processed it without skipping.
bool SendKey(wxWindow* window, wxEventType type, int keyCode, int modifiers = wxMOD_NONE);

// Presses and releases a key on the X server, as a user would, once the top-level window is active:
// it is raised and the pointer put over it first. Only for tests on a display of their own
// (OWN_DISPLAY), where no other window can take the key. False when the window never became active.
bool PressKeyOnServer(wxWindow* topLevel, int keyCode);

// Runs a paint routine into a memory bitmap of `size` filled with `background` first, and gives
// the pixels back. Painting through the memory context gives exact pixels; reading back from a
// window on screen does not.
wxImage PaintToImage(const wxSize& size, const std::function<void(wxDC&)>& paint,
                     const wxColour& background = wxColour(255, 0, 255));

// A control's own paint routine (its Draw(wxDC&)), at its client size.
template <class Control>
wxImage PaintControl(Control& control, const wxColour& background = wxColour(255, 0, 255))
{
    return PaintToImage(
        control.GetClientSize(), [&control](wxDC& dc) { control.Draw(dc); }, background);
}

wxColour PixelAt(const wxImage& image, int x, int y);
// Readable colours, sizes, points and rectangles in test messages.
void PrintTo(const wxColour& colour, std::ostream* out);
void PrintTo(const wxSize& size, std::ostream* out);
void PrintTo(const wxPoint& point, std::ostream* out);
void PrintTo(const wxRect& rect, std::ostream* out);

// An opaque bitmap of one colour, for icons and pictures the tests hand to controls.
wxBitmap SolidBitmap(const wxSize& size, const wxColour& colour);

// The straight (not premultiplied) colour and the alpha of one pixel of a 32-bit bitmap.
struct Rgba
{
    int red, green, blue, alpha;
    bool operator==(const Rgba&) const = default;
};
Rgba BitmapPixel(const wxBitmap& bitmap, int x, int y);
void PrintTo(const Rgba& pixel, std::ostream* out);
