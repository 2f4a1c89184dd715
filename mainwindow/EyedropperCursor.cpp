/*
 * Hands out the cursor's XPM image data compiled into the program.
 */
#include "mainwindow/EyedropperCursor.h"

#include "mainwindow/art/cursor_eyedropper_16.xpm"

const char* const* EyedropperCursorImage()
{
    return cursor_eyedropper_16_xpm;
}
