/*
 * Turns each key event into the flags word; spaceHeld carries between calls so that space repeats
 * stay silent.
 */
#include "app/KeyTracking.h"

#include <wx/defs.h>

bool TrackKey(KeyTracking& state, const KeyStroke& key)
{
    bool notify = false;
    switch (key.keyCode)
    {
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
        notify = true;
        break;
    case WXK_SPACE:
        notify = !(key.down && state.spaceHeld); // auto-repeat sends more key-downs
        state.spaceHeld = key.down;
        break;
    default:
        break;
    }
    // Rebuilt on every key, tracked or not: Shift and Control with space held give 2|4|8 = 14.
    state.flags = (key.alt ? 1 : 0) | (key.shift ? 2 : 0) | (key.control ? 4 : 0) | (state.spaceHeld ? 8 : 0);
    return notify;
}
