/*
 * Hands out the pin cursor's XPM image data from the included art file.
 */
#include "mainwindow/PinCursor.h"

#include "mainwindow/art/cursor_pin_16.xpm"

const char* const* PinCursorImage()
{
    return cursor_pin_16_xpm;
}
