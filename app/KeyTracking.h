#pragma once

// The modifier keys and the space bar as the preview's tools see them, tracked for the whole
// application. Flags: 1 Alt, 2 Shift, 4 Control, 8 space bar held.
struct KeyTracking
{
    bool spaceHeld = false;
    int flags = 0;
};

struct KeyStroke
{
    bool down;
    int keyCode;
    bool alt, shift, control; // the modifiers the event reports
};

// Takes one key-down or key-up event. True when the preview is to be told the flags: a modifier
// pressed or released, the space bar pressed (not its repeats) or released.
bool TrackKey(KeyTracking& state, const KeyStroke& key);
