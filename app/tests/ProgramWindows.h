#pragma once

// The real program's windows as a user meets them on the test's own display, through xdotool: where
// they lie, clicks into them, the focus the window manager gives them, and their going.
#include "app/tests/PrivateDisplay.h"
#include "app/tests/XDoTool.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <wx/gdicmn.h>

class ProgramWindows
{
public:
    explicit ProgramWindows(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::string XDoTool(const std::string& arguments) const { return RunXDoTool(folder_, arguments); }
    // The program's visible window of that title; empty when it has none.
    std::string WindowOf(const ChildProcess& program, const std::string& title) const
    {
        return VisibleWindowOf(folder_, program, title);
    }
    // Waits until the window shows and has the focus; its id, empty when that never came.
    std::string FocusedWindow(const ChildProcess& program, const std::string& title) const
    {
        std::string id;
        const bool focused = WaitUntil(
            [&]
            {
                id = WindowOf(program, title);
                std::istringstream focus(XDoTool("getwindowfocus"));
                std::string focusedId;
                focus >> focusedId;
                return !id.empty() && focusedId == id;
            },
            kPatience, BetweenLooks);
        return focused ? id : std::string();
    }
    bool Closes(const ChildProcess& program, const std::string& title) const
    {
        return WaitUntil([&] { return WindowOf(program, title).empty(); }, kPatience, BetweenLooks);
    }
    // Where the window lies on the screen.
    wxRect Place(const std::string& window) const
    {
        return PlaceFromGeometry(XDoTool("getwindowgeometry --shell " + window));
    }
    // A click at an offset from the window's origin.
    void Click(const std::string& window, wxPoint at) const
    {
        at += Place(window).GetPosition();
        XDoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    }
    // Clicks until what the click does shows: a window manager may still be placing a window that has
    // just come up, and a click where it stood a moment before goes elsewhere, as a hand's would not.
    bool ClickUntil(const std::string& window, wxPoint at, const std::function<bool()>& done) const
    {
        return WaitUntil(
            [&]
            {
                Click(window, at);
                return WaitUntil(done, std::chrono::seconds(5), BetweenLooks);
            },
            kPatience);
    }
    // A key as a hand presses it, a moment after the box came up, to whichever window has the focus.
    void Press(const std::string& key) const { XDoTool("sleep 0.5 key " + key); }

private:
    std::filesystem::path folder_;
};
