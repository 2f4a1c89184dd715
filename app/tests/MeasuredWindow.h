#pragma once

// The program's main window built in this process, on the same display and settings as the real
// program a road drives, so that the road knows where the controls lie.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/ScreenGrab.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "preview/Preview.h"
#include "widgets/controls/Slider.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

// Handles events until the screen shows the window drawn and settled: two grabs in a row, with the
// events between them handled, agree on its rectangle, and that holds more than one colour.
inline bool HandleEventsUntilSeen(const wxWindow& window)
{
    const imaging::testing::ScratchFolder grabs;
    std::vector<uint8_t> last;
    return HandleEventsUntil(
        [&]
        {
            const std::vector<uint8_t> now = PixelsIn(GrabScreen(grabs.Path()), window.GetScreenRect());
            std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
            for (std::size_t i = 0; i + 2 < now.size() && colours.size() < 2; i += 3)
                colours.emplace(now[i], now[i + 1], now[i + 2]);
            const bool settled = colours.size() > 1 && now == last;
            last = now;
            return settled;
        });
}

// Hands the window, once it shows its first photo drawn on the screen, to `measure` with the screen
// position of its origin; the window goes afterwards.
inline void MeasureMainWindow(std::vector<std::string> photos,
                              const std::function<void(RIRHostDialog* window, wxPoint origin)>& measure)
{
    std::string program = "lumora";
    std::vector<char*> argv{program.data()};
    for (std::string& photo : photos)
        argv.push_back(photo.data());
    argv.push_back(nullptr);
    LumoraMain(int(argv.size()) - 1, argv.data(),
               [&]
               {
                   RIRHostDialog* window = static_cast<LumoraApp&>(*wxTheApp).MainWindow();
                   ASSERT_TRUE(
                       HandleEventsUntil([&] { return window->GetPreview()->Painter().GetTitle() != ""; }));
                   ASSERT_TRUE(HandleEventsUntilSeen(*window));
                   measure(window, window->ClientToScreen(wxPoint(0, 0)));
                   window->Destroy();
               });
}

// The middle of a window, on the screen.
inline wxPoint CentreOf(const wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

// The whole image's Brightness slider: the first of the column's sliders while no point is chosen.
inline Slider* WholeImageBrightness(RIRHostDialog* window)
{
    return TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(0, false);
}

// Where a click sets the slider to about two thirds of its range, on the screen.
inline wxPoint TwoThirdsAlong(const Slider& slider)
{
    const wxRect track = slider.GetSliderLayout().track;
    return slider.ClientToScreen(wxPoint(track.x + track.width * 5 / 6, track.y + track.height / 2));
}
