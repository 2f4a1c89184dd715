#pragma once

// Sizes of a scroll-bar skin that the thumb arithmetic needs.
struct ScrollBarMetrics
{
    int topMargin = 0;    // pixels above the thumb's travel
    int bottomMargin = 0; // pixels below the thumb's travel
    int minThumb = 0;     // the thumb's caps and grip: its shortest length
};

// Where the thumb sits for one scroll model. A bar squeezed below its minimum height has no
// travel: the thumb then rests at trackStart and cannot move.
struct ScrollThumb
{
    double scale = 1.0; // units per pixel of travel, 1 or more
    int thumbLength = 0;
    int thumbPos = 0;
    int trackStart = 0;
    int trackEnd = 0;
    int maxPos = 0; // the last position the thumb can reach, max(0, range - visible)
    int travel = 0; // pixels the thumb can move at its minimum length
};

ScrollThumb ComputeScrollThumb(const ScrollBarMetrics& metrics, int height, int range, int visible,
                               int position);

// Keeps a thumb top inside [trackStart, trackEnd].
int ClampThumb(const ScrollThumb& thumb, int thumbPos);

// The position in units that a thumb top stands for, always within 0..maxPos.
int PositionFromThumb(const ScrollThumb& thumb, int thumbPos);
