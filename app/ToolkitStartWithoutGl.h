#pragma once

// The program draws nothing with OpenGL, yet GTK opens the GL driver as it opens the display, to
// find the visuals GL could draw on: under Xvfb's software GL that took 0.35 to 0.45 s of the 0.45
// to 0.6 s the toolkit needed to start, at a load of 12 to 16 (app_window_bench,
// BM_LaunchToFirstFilteredPaint). While one of these lives, GDK's GL is switched off; a value the
// user set stays, and the programs started later (the browser, the update checker) inherit the
// environment as it was.
class ToolkitStartWithoutGl
{
public:
    ToolkitStartWithoutGl();
    ~ToolkitStartWithoutGl();
    ToolkitStartWithoutGl(const ToolkitStartWithoutGl&) = delete;
    ToolkitStartWithoutGl& operator=(const ToolkitStartWithoutGl&) = delete;

private:
    bool set_;
};
