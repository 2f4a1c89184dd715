#pragma once

// The preview's own pictures (XPM data). Frame pieces and gap caps are plain pictures whose
// transparent parts leave what lies below; handles and the swap button are grey on the blue key.
using Xpm = const char* const*;

struct SkinArt
{
    // Image-frame corners (20 x 20), then window-frame corners (10 x 10): top-left, top-right,
    // bottom-right, bottom-left.
    Xpm corners[8];
    // Edge pictures: image frame then window frame, top, right, bottom, left; top and bottom
    // 1 x 10, right and left 10 x 1.
    Xpm edges[8];
    // Gap-bar caps: top (45 x 20), bottom (45 x 18), left and right (20 x 45).
    Xpm gapCaps[4];
    Xpm gapVertical;   // 25 x 1: the colours across a vertical gap bar
    Xpm gapHorizontal; // 1 x 25
    Xpm edgeHandleTop, edgeHandleTopHot, edgeHandleSide, edgeHandleSideHot; // 17 x 14
    Xpm swapButton, swapButtonHot;                                          // 19 x 16
};

// Skins 1 and 2 have their own pictures; any other code gives skin 0's.
const SkinArt& GetSkinArt(int skin);

struct PreviewArt
{
    Xpm handleVertical, handleVerticalHot, handleSlanted, handleSlantedHot; // 17 x 14
    Xpm zoomLabelCap, zoomLabelFill;                                        // 18 x 15, 1 x 15
    Xpm rulerLeft, rulerRight, rulerFill;                                   // 9 x 49, 9 x 49, 1 x 49
    Xpm workingLeft, workingFill, workingRight;                             // 6 x 33, 1 x 33, 6 x 33
};
const PreviewArt& GetPreviewArt();
