/*
 * Gathers the XPM data of the three frame skins and of the skin-independent preview pictures into
 * constant tables, and hands them out by reference. Each skin is one SkinArt aggregate filled in
 * member order: eight corners, eight edges, four gap caps, the two gap bars, four edge handles and
 * two swap buttons. GetSkinArt maps a skin number to one of the three entries, and GetPreviewArt
 * returns one function-local table. Callers get pointers into static arrays that live as long as
 * the program, so they may keep them.
 */
#include "preview/PreviewArt.h"

#include "preview/art/preview0_edge_handle_side_17x14.xpm"
#include "preview/art/preview0_edge_handle_side_hot_17x14.xpm"
#include "preview/art/preview0_edge_handle_top_17x14.xpm"
#include "preview/art/preview0_edge_handle_top_hot_17x14.xpm"
#include "preview/art/preview0_frame_bottom_1x10.xpm"
#include "preview/art/preview0_frame_corner_bottom_left_20x20.xpm"
#include "preview/art/preview0_frame_corner_bottom_right_20x20.xpm"
#include "preview/art/preview0_frame_corner_top_left_20x20.xpm"
#include "preview/art/preview0_frame_corner_top_right_20x20.xpm"
#include "preview/art/preview0_frame_left_10x1.xpm"
#include "preview/art/preview0_frame_right_10x1.xpm"
#include "preview/art/preview0_frame_top_1x10.xpm"
#include "preview/art/preview0_gap_cap_bottom_45x18.xpm"
#include "preview/art/preview0_gap_cap_left_20x45.xpm"
#include "preview/art/preview0_gap_cap_right_20x45.xpm"
#include "preview/art/preview0_gap_cap_top_45x20.xpm"
#include "preview/art/preview0_gap_horizontal_1x25.xpm"
#include "preview/art/preview0_gap_vertical_25x1.xpm"
#include "preview/art/preview0_swap_button_19x16.xpm"
#include "preview/art/preview0_swap_button_hot_19x16.xpm"
#include "preview/art/preview0_window_bottom_1x10.xpm"
#include "preview/art/preview0_window_corner_bottom_left_10x10.xpm"
#include "preview/art/preview0_window_corner_bottom_right_10x10.xpm"
#include "preview/art/preview0_window_corner_top_left_10x10.xpm"
#include "preview/art/preview0_window_corner_top_right_10x10.xpm"
#include "preview/art/preview0_window_left_10x1.xpm"
#include "preview/art/preview0_window_right_10x1.xpm"
#include "preview/art/preview0_window_top_1x10.xpm"
#include "preview/art/preview1_edge_handle_side_17x14.xpm"
#include "preview/art/preview1_edge_handle_side_hot_17x14.xpm"
#include "preview/art/preview1_edge_handle_top_17x14.xpm"
#include "preview/art/preview1_edge_handle_top_hot_17x14.xpm"
#include "preview/art/preview1_frame_bottom_1x10.xpm"
#include "preview/art/preview1_frame_corner_bottom_left_20x20.xpm"
#include "preview/art/preview1_frame_corner_bottom_right_20x20.xpm"
#include "preview/art/preview1_frame_corner_top_left_20x20.xpm"
#include "preview/art/preview1_frame_corner_top_right_20x20.xpm"
#include "preview/art/preview1_frame_left_10x1.xpm"
#include "preview/art/preview1_frame_right_10x1.xpm"
#include "preview/art/preview1_frame_top_1x10.xpm"
#include "preview/art/preview1_gap_cap_bottom_45x18.xpm"
#include "preview/art/preview1_gap_cap_left_20x45.xpm"
#include "preview/art/preview1_gap_cap_right_20x45.xpm"
#include "preview/art/preview1_gap_cap_top_45x20.xpm"
#include "preview/art/preview1_gap_horizontal_1x25.xpm"
#include "preview/art/preview1_gap_vertical_25x1.xpm"
#include "preview/art/preview1_swap_button_19x16.xpm"
#include "preview/art/preview1_swap_button_hot_19x16.xpm"
#include "preview/art/preview1_window_bottom_1x10.xpm"
#include "preview/art/preview1_window_corner_bottom_left_10x10.xpm"
#include "preview/art/preview1_window_corner_bottom_right_10x10.xpm"
#include "preview/art/preview1_window_corner_top_left_10x10.xpm"
#include "preview/art/preview1_window_corner_top_right_10x10.xpm"
#include "preview/art/preview1_window_left_10x1.xpm"
#include "preview/art/preview1_window_right_10x1.xpm"
#include "preview/art/preview1_window_top_1x10.xpm"
#include "preview/art/preview2_edge_handle_side_17x14.xpm"
#include "preview/art/preview2_edge_handle_side_hot_17x14.xpm"
#include "preview/art/preview2_edge_handle_top_17x14.xpm"
#include "preview/art/preview2_edge_handle_top_hot_17x14.xpm"
#include "preview/art/preview2_frame_bottom_1x10.xpm"
#include "preview/art/preview2_frame_corner_bottom_left_20x20.xpm"
#include "preview/art/preview2_frame_corner_bottom_right_20x20.xpm"
#include "preview/art/preview2_frame_corner_top_left_20x20.xpm"
#include "preview/art/preview2_frame_corner_top_right_20x20.xpm"
#include "preview/art/preview2_frame_left_10x1.xpm"
#include "preview/art/preview2_frame_right_10x1.xpm"
#include "preview/art/preview2_frame_top_1x10.xpm"
#include "preview/art/preview2_gap_cap_bottom_45x18.xpm"
#include "preview/art/preview2_gap_cap_left_20x45.xpm"
#include "preview/art/preview2_gap_cap_right_20x45.xpm"
#include "preview/art/preview2_gap_cap_top_45x20.xpm"
#include "preview/art/preview2_gap_horizontal_1x25.xpm"
#include "preview/art/preview2_gap_vertical_25x1.xpm"
#include "preview/art/preview2_swap_button_19x16.xpm"
#include "preview/art/preview2_swap_button_hot_19x16.xpm"
#include "preview/art/preview2_window_bottom_1x10.xpm"
#include "preview/art/preview2_window_corner_bottom_left_10x10.xpm"
#include "preview/art/preview2_window_corner_bottom_right_10x10.xpm"
#include "preview/art/preview2_window_corner_top_left_10x10.xpm"
#include "preview/art/preview2_window_corner_top_right_10x10.xpm"
#include "preview/art/preview2_window_left_10x1.xpm"
#include "preview/art/preview2_window_right_10x1.xpm"
#include "preview/art/preview2_window_top_1x10.xpm"
#include "preview/art/preview_handle_slanted_17x14.xpm"
#include "preview/art/preview_handle_slanted_hot_17x14.xpm"
#include "preview/art/preview_handle_vertical_17x14.xpm"
#include "preview/art/preview_handle_vertical_hot_17x14.xpm"
#include "preview/art/preview_ruler_fill_1x49.xpm"
#include "preview/art/preview_ruler_left_9x49.xpm"
#include "preview/art/preview_ruler_right_9x49.xpm"
#include "preview/art/preview_working_fill_1x33.xpm"
#include "preview/art/preview_working_left_6x33.xpm"
#include "preview/art/preview_working_right_6x33.xpm"
#include "preview/art/preview_zoom_label_cap_18x15.xpm"
#include "preview/art/preview_zoom_label_fill_1x15.xpm"

namespace
{
// Aggregate initialisation fills the SkinArt members in declaration order, so each entry must
// follow the struct exactly. That order is image-frame corners and then window-frame corners, each
// from top-left clockwise; edges top, right, bottom, left for the image frame and then the window
// frame; caps top, bottom, left, right. Reordering a SkinArt member without reordering all three
// entries still compiles but pairs the wrong pictures. A picture left out at the end of an entry
// would be a null pointer.
const SkinArt skins[3] = {
    {{preview0_frame_corner_top_left_20x20_xpm, preview0_frame_corner_top_right_20x20_xpm,
      preview0_frame_corner_bottom_right_20x20_xpm, preview0_frame_corner_bottom_left_20x20_xpm,
      preview0_window_corner_top_left_10x10_xpm, preview0_window_corner_top_right_10x10_xpm,
      preview0_window_corner_bottom_right_10x10_xpm, preview0_window_corner_bottom_left_10x10_xpm},
     {preview0_frame_top_1x10_xpm, preview0_frame_right_10x1_xpm, preview0_frame_bottom_1x10_xpm,
      preview0_frame_left_10x1_xpm, preview0_window_top_1x10_xpm, preview0_window_right_10x1_xpm,
      preview0_window_bottom_1x10_xpm, preview0_window_left_10x1_xpm},
     {preview0_gap_cap_top_45x20_xpm, preview0_gap_cap_bottom_45x18_xpm, preview0_gap_cap_left_20x45_xpm,
      preview0_gap_cap_right_20x45_xpm},
     preview0_gap_vertical_25x1_xpm,
     preview0_gap_horizontal_1x25_xpm,
     preview0_edge_handle_top_17x14_xpm,
     preview0_edge_handle_top_hot_17x14_xpm,
     preview0_edge_handle_side_17x14_xpm,
     preview0_edge_handle_side_hot_17x14_xpm,
     preview0_swap_button_19x16_xpm,
     preview0_swap_button_hot_19x16_xpm},
    {{preview1_frame_corner_top_left_20x20_xpm, preview1_frame_corner_top_right_20x20_xpm,
      preview1_frame_corner_bottom_right_20x20_xpm, preview1_frame_corner_bottom_left_20x20_xpm,
      preview1_window_corner_top_left_10x10_xpm, preview1_window_corner_top_right_10x10_xpm,
      preview1_window_corner_bottom_right_10x10_xpm, preview1_window_corner_bottom_left_10x10_xpm},
     {preview1_frame_top_1x10_xpm, preview1_frame_right_10x1_xpm, preview1_frame_bottom_1x10_xpm,
      preview1_frame_left_10x1_xpm, preview1_window_top_1x10_xpm, preview1_window_right_10x1_xpm,
      preview1_window_bottom_1x10_xpm, preview1_window_left_10x1_xpm},
     {preview1_gap_cap_top_45x20_xpm, preview1_gap_cap_bottom_45x18_xpm, preview1_gap_cap_left_20x45_xpm,
      preview1_gap_cap_right_20x45_xpm},
     preview1_gap_vertical_25x1_xpm,
     preview1_gap_horizontal_1x25_xpm,
     preview1_edge_handle_top_17x14_xpm,
     preview1_edge_handle_top_hot_17x14_xpm,
     preview1_edge_handle_side_17x14_xpm,
     preview1_edge_handle_side_hot_17x14_xpm,
     preview1_swap_button_19x16_xpm,
     preview1_swap_button_hot_19x16_xpm},
    {{preview2_frame_corner_top_left_20x20_xpm, preview2_frame_corner_top_right_20x20_xpm,
      preview2_frame_corner_bottom_right_20x20_xpm, preview2_frame_corner_bottom_left_20x20_xpm,
      preview2_window_corner_top_left_10x10_xpm, preview2_window_corner_top_right_10x10_xpm,
      preview2_window_corner_bottom_right_10x10_xpm, preview2_window_corner_bottom_left_10x10_xpm},
     {preview2_frame_top_1x10_xpm, preview2_frame_right_10x1_xpm, preview2_frame_bottom_1x10_xpm,
      preview2_frame_left_10x1_xpm, preview2_window_top_1x10_xpm, preview2_window_right_10x1_xpm,
      preview2_window_bottom_1x10_xpm, preview2_window_left_10x1_xpm},
     {preview2_gap_cap_top_45x20_xpm, preview2_gap_cap_bottom_45x18_xpm, preview2_gap_cap_left_20x45_xpm,
      preview2_gap_cap_right_20x45_xpm},
     preview2_gap_vertical_25x1_xpm,
     preview2_gap_horizontal_1x25_xpm,
     preview2_edge_handle_top_17x14_xpm,
     preview2_edge_handle_top_hot_17x14_xpm,
     preview2_edge_handle_side_17x14_xpm,
     preview2_edge_handle_side_hot_17x14_xpm,
     preview2_swap_button_19x16_xpm,
     preview2_swap_button_hot_19x16_xpm},
};
} // namespace

// Returns a reference into the static table above, so the result is never null and never dangles.
const SkinArt& GetSkinArt(int skin)
{
    // Any number other than 1 or 2, including negative or large ones, reads entry 0, so the index
    // always stays inside the three-entry array. For example, skin 5 gives skins[0].
    return skins[skin == 1 || skin == 2 ? skin : 0];
}

const PreviewArt& GetPreviewArt()
{
    // A function-local static is built once, on the first call, with initialisation that C++11
    // makes thread-safe. Every later call shares it. The initialisers follow PreviewArt's member
    // order: the four handles, the zoom-label cap and fill, the ruler left, right and fill, and
    // then the working left, fill and right.
    static const PreviewArt art{preview_handle_vertical_17x14_xpm, preview_handle_vertical_hot_17x14_xpm,
                                preview_handle_slanted_17x14_xpm,  preview_handle_slanted_hot_17x14_xpm,
                                preview_zoom_label_cap_18x15_xpm,  preview_zoom_label_fill_1x15_xpm,
                                preview_ruler_left_9x49_xpm,       preview_ruler_right_9x49_xpm,
                                preview_ruler_fill_1x49_xpm,       preview_working_left_6x33_xpm,
                                preview_working_fill_1x33_xpm,     preview_working_right_6x33_xpm};
    return art;
}
