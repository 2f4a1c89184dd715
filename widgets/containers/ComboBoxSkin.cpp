/*
 * Builds the two skins the combo boxes draw with. Each skin has, for its normal, hover and open
 * states, a left bitmap, a middle image and a right bitmap from bundled XPM data, plus a palette
 * of greys indexed by ComboColour. Appearance 1 selects the light skin and every other value the
 * dark one. Both skins are function-local statics, made on the first call and kept for the
 * program's life, so callers may hold pointers to the returned reference.
 */
#include "widgets/containers/ComboBoxSkin.h"

#include "widgets/art/combo0_hover_left_4x18.xpm"
#include "widgets/art/combo0_hover_middle_1x18.xpm"
#include "widgets/art/combo0_hover_right_14x18.xpm"
#include "widgets/art/combo0_normal_left_4x18.xpm"
#include "widgets/art/combo0_normal_middle_1x18.xpm"
#include "widgets/art/combo0_normal_right_14x18.xpm"
#include "widgets/art/combo0_open_left_4x18.xpm"
#include "widgets/art/combo0_open_middle_1x18.xpm"
#include "widgets/art/combo0_open_right_14x18.xpm"
#include "widgets/art/combo1_hover_left_4x19.xpm"
#include "widgets/art/combo1_hover_middle_1x19.xpm"
#include "widgets/art/combo1_hover_right_13x19.xpm"
#include "widgets/art/combo1_normal_left_4x19.xpm"
#include "widgets/art/combo1_normal_middle_1x19.xpm"
#include "widgets/art/combo1_normal_right_13x19.xpm"
#include "widgets/art/combo1_open_left_4x19.xpm"
#include "widgets/art/combo1_open_middle_1x19.xpm"
#include "widgets/art/combo1_open_right_13x19.xpm"

namespace
{
ComboStatePieces Pieces(const char* const* left, const char* const* middle, const char* const* right)
{
    // The braced list follows the piece order used above: left, middle, right.
    return {wxBitmap(left), wxImage(middle), wxBitmap(right)};
}

std::array<wxColour, ComboColourCount> Greys(const std::array<unsigned char, ComboColourCount>& levels)
{
    std::array<wxColour, ComboColourCount> colours;
    // Each level becomes a grey with equal red, green and blue; for example, 169 gives (169, 169,
    // 169).
    for (size_t i = 0; i < levels.size(); ++i)
        colours[i] = wxColour(levels[i], levels[i], levels[i]);
    return colours;
}
} // namespace

const ComboBoxSkin& GetComboBoxSkin(int appearance)
{
    // The level lists are in ComboColour order, one level per colour role.
    static const ComboBoxSkin dark{
        Pieces(combo0_normal_left_4x18_xpm, combo0_normal_middle_1x18_xpm, combo0_normal_right_14x18_xpm),
        Pieces(combo0_hover_left_4x18_xpm, combo0_hover_middle_1x18_xpm, combo0_hover_right_14x18_xpm),
        Pieces(combo0_open_left_4x18_xpm, combo0_open_middle_1x18_xpm, combo0_open_right_14x18_xpm),
        Greys({206, 112, 69, 226, 169, 152, 223, 125, 137, 233, 255})};
    static const ComboBoxSkin light{
        Pieces(combo1_normal_left_4x19_xpm, combo1_normal_middle_1x19_xpm, combo1_normal_right_13x19_xpm),
        Pieces(combo1_hover_left_4x19_xpm, combo1_hover_middle_1x19_xpm, combo1_hover_right_13x19_xpm),
        Pieces(combo1_open_left_4x19_xpm, combo1_open_middle_1x19_xpm, combo1_open_right_13x19_xpm),
        // The disabled closed text takes the disabled item colour.
        Greys({233, 92, 124, 214, 169, 67, 0, 169, 204, 255, 255})};
    // Any appearance other than 1, including out-of-range values, falls back to the dark skin.
    return appearance == 1 ? light : dark;
}
