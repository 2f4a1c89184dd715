/*
 * Returns the control-point cursor's XPM image data, compiled into the program.
 */
#include "mainwindow/ControlPointCursor.h"

#include "mainwindow/art/cursor_controlpoint_21.xpm"

const char* const* ControlPointCursorImage()
{
    return cursor_controlpoint_21_xpm;
}
