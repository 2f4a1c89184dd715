#pragma once

// The program draws nothing with OpenGL, yet GTK opens the GL driver as it opens the display, to
// find the visuals GL could draw on: under Xvfb's software GL that took most of the toolkit's start
// (app_window_bench, BM_LaunchToFirstFilteredPaint). While one of these lives, GDK's GL is switched
// off; a value the user set stays, and the programs started later (the browser, the update checker)
// inherit the environment as it was.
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
