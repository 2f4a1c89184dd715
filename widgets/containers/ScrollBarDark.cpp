/*
 * Builds the dark skin for the shared scroll bar from embedded pictures and gives panels the sizes
 * they need to fit it. The skin is made once, on first use, and each dark bar's constructor passes
 * it to the base class before creating the window.
 */
#include "widgets/containers/ScrollBarDark.h"

#include "widgets/art/scrollbar_thumb_bottom_12x6.xpm"
#include "widgets/art/scrollbar_thumb_grip_12x8.xpm"
#include "widgets/art/scrollbar_thumb_middle_12x1.xpm"
#include "widgets/art/scrollbar_thumb_top_12x6.xpm"
#include "widgets/art/scrollbar_track_bottom_18x14.xpm"
#include "widgets/art/scrollbar_track_middle_18x1.xpm"
#include "widgets/art/scrollbar_track_top_18x13.xpm"
#include "widgets/draw/SkinBitmaps.h"

namespace
{
constexpr int kTrackWidth = 18;
// Thumb top cap, grip and bottom cap heights added up: 20 pixels.
constexpr int kThumbCapsAndGrip = 6 + 8 + 6;

wxBitmap AlphaBitmap(const char* const* xpm)
{
    wxBitmap bitmap;
    MakeAlphaBitmap(bitmap, xpm, 1.0);
    return bitmap;
}

// Built on the first dark bar and shared by all of them.
const ScrollBarSkin& DarkSkin()
{
    // A function-local static is initialised only on the first call; later calls return the same
    // object.
    static const ScrollBarSkin skin = []
    {
        ScrollBarSkin s;
        s.topMargin = 4;
        s.bottomMargin = 5;
        const wxImage trackMiddle(scrollbar_track_middle_18x1_xpm);
        const wxImage thumbMiddle(scrollbar_thumb_middle_12x1_xpm);
        // Centres the thumb in the track: a track 18 wide and a thumb 12 wide give an inset of 3.
        s.thumbInset = (trackMiddle.GetWidth() - thumbMiddle.GetWidth()) / 2;
        // fill puts the same picture in all three states, so this bar does not change its look on
        // hover or press.
        s.trackTop.fill(wxBitmap(scrollbar_track_top_18x13_xpm));
        s.trackBottom.fill(wxBitmap(scrollbar_track_bottom_18x14_xpm));
        s.trackMiddle.fill(trackMiddle);
        s.thumbTop.fill(AlphaBitmap(scrollbar_thumb_top_12x6_xpm));
        s.thumbBottom.fill(AlphaBitmap(scrollbar_thumb_bottom_12x6_xpm));
        s.thumbGrip.fill(wxBitmap(scrollbar_thumb_grip_12x8_xpm));
        s.thumbMiddle.fill(thumbMiddle);
        return s;
    }();
    return skin;
}
} // namespace

ScrollBarDark::ScrollBarDark(wxWindow* parent, wxWindowID id, int range, int visible, const wxPoint& pos,
                             const wxSize& size)
    : ScrollBar(DarkSkin())
{
    Create(parent, id, range, visible, pos, size);
}

int ScrollBarDark::GetDefaultWidth()
{
    return kTrackWidth;
}

int ScrollBarDark::GetMinLength()
{
    return kThumbCapsAndGrip + 10;
}
