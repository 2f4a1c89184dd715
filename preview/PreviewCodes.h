#pragma once

// The preview's state codes. Their values are stored in the configuration and exchanged with the
// tool panel and the main window, so they never change.

enum class PreviewTool
{
    None = 0,
    Hand = 1,
    Arrow = 2,
    ZoomIn = 3,
    ZoomOut = 4,
    Custom = 5,
    CustomOrArrow = 6, // the custom tool that gives way to the arrow in fit mode
};

inline bool IsCustomTool(PreviewTool tool)
{
    return tool == PreviewTool::Custom || tool == PreviewTool::CustomOrArrow;
}

inline bool IsZoomTool(PreviewTool tool)
{
    return tool == PreviewTool::ZoomIn || tool == PreviewTool::ZoomOut;
}

enum class PreviewViewMode
{
    Original = 0,
    Effect = 1,
    SideBySide = 2,
    Stacked = 3,
    SplitByShape = 4, // side by side or stacked, whichever suits the image's shape
    // Separator views: one image area that a line divides into original and effect.
    SeparatorFree = 5, // the line stays where it is and turns freely
    SeparatorHorizontal = 6,
    SeparatorVertical = 7,
    SeparatorKept = 8, // the line stays where it is, with a drag handle
};

inline bool IsSplitView(PreviewViewMode mode)
{
    return mode >= PreviewViewMode::SideBySide && mode <= PreviewViewMode::SplitByShape;
}

inline bool IsSeparatorView(PreviewViewMode mode)
{
    return mode >= PreviewViewMode::SeparatorFree && mode <= PreviewViewMode::SeparatorKept;
}

enum class PreviewZoomMode
{
    Fraction = 0,
    Fit = 1,
    PrintSize = 2, // the fraction times the print factor
};

// Bits of the preview's modifier mask: from the mouse event, and the space bar from the key
// filter. The same bits tell which modifiers a notification or an object event carries.
enum class PreviewModifier
{
    Alt = 1,
    Shift = 2,
    Control = 4,
    Space = 8,
};

constexpr int ModifierBit(PreviewModifier modifier)
{
    return static_cast<int>(modifier);
}

constexpr bool HasModifier(int mask, PreviewModifier modifier)
{
    return (mask & ModifierBit(modifier)) != 0;
}

// Cursors the preview sets; Object records that the preview left the cursor to an on-image object.
enum class PreviewCursor
{
    Object = -1,
    Arrow = 0,
    HandOpen = 1,
    HandClosed = 2,
    BandFalling = 3, // two-headed arrow from top-left to bottom-right
    BandRising = 4,  // two-headed arrow from top-right to bottom-left
    ZoomIn = 5,
    ZoomOut = 6,
    Custom = 7,
    CustomOutside = 8,
};
