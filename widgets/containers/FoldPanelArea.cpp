/*
 * Draws the recessed frame around a fold panel's content: four corner bitmaps, one-pixel rows and
 * columns of edge shades whose counts set the frame's thickness, and the face colour inside. The
 * content is moved into the frame and laid out with margins; a resize repaints the right and
 * bottom bands that moved.
 */
#include "widgets/containers/FoldPanelArea.h"

#include <array>

#include <wx/dcbuffer.h>

#include "widgets/art/foldarea_corner_bottom_left_4x1.xpm"
#include "widgets/art/foldarea_corner_bottom_right_5x1.xpm"
#include "widgets/art/foldarea_corner_top_left_4x5.xpm"
#include "widgets/art/foldarea_corner_top_right_5x5.xpm"
#include "widgets/containers/EdgeBands.h"
#include "widgets/containers/MarginSizer.h"
#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
// Edge shades from the outside in: dark at the top left, a light rim at the right.
const std::array<wxColour, 5> kTopRows = {wxColour(0x1A1A1A), wxColour(0x1F1F1F), wxColour(0x222222),
                                          wxColour(0x262626), wxColour(0x282828)};
const std::array<wxColour, 4> kLeftColumns = {wxColour(0x1D1D1D), wxColour(0x232323), wxColour(0x262626),
                                              wxColour(0x282828)};
const std::array<wxColour, 5> kRightColumns = {wxColour(0x292929), wxColour(0x292929), wxColour(0x292929),
                                               wxColour(0x292929), wxColour(0x3E3E3E)};
const std::array<wxColour, 1> kBottomRows = {wxColour(0x282828)};
// Frame thicknesses come from the shade counts: 5 rows top, 4 columns left, 5 right, 1 row bottom;
// the corner bitmaps are placed by these same sizes.
constexpr int kTop = static_cast<int>(kTopRows.size());
constexpr int kLeft = static_cast<int>(kLeftColumns.size());
constexpr int kRight = static_cast<int>(kRightColumns.size());
constexpr int kBottom = static_cast<int>(kBottomRows.size());

struct Corners
{
    wxBitmap topLeft, topRight, bottomLeft, bottomRight;
};

const Corners& GetCorners()
{
    // Built on first call, so the bitmaps are made when the first area paints, not at program
    // start.
    static const Corners corners{
        wxBitmap(foldarea_corner_top_left_4x5_xpm), wxBitmap(foldarea_corner_top_right_5x5_xpm),
        wxBitmap(foldarea_corner_bottom_left_4x1_xpm), wxBitmap(foldarea_corner_bottom_right_5x1_xpm)};
    return corners;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FoldPanelArea, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(FoldPanelArea, wxPanel)
    EVT_PAINT(FoldPanelArea::OnPaint)
    EVT_ERASE_BACKGROUND(FoldPanelArea::OnEraseBackground)
    EVT_MOUSEWHEEL(FoldPanelArea::OnMouseWheel)
wxEND_EVENT_TABLE()
    // clang-format on

    FoldPanelArea::FoldPanelArea(wxWindow* parent, wxWindow* window, int top, int left, int right, int bottom,
                                 int)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel"),
      content_(window)
{
    // Custom background with an empty erase handler: the buffered paint covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    SetBackgroundColour(palette::FoldAreaFace);
    // Reparenting puts the content inside the frame, where the margin sizer can place it.
    if (content_)
        content_->Reparent(this);
    SetMarginSizer(this, content_, top, left, right, bottom);
}

bool FoldPanelArea::AcceptsFocus() const
{
    // Focus passes to the content; an area without content takes none.
    return content_ && content_->AcceptsFocus();
}

bool FoldPanelArea::AcceptsFocusFromKeyboard() const
{
    return content_ && content_->AcceptsFocusFromKeyboard();
}

void FoldPanelArea::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    const wxSize after = GetSize();
    // Example: width 200 growing to 250 repaints columns 195 to 199 of the old height, the old
    // right rim.
    if (const auto band = MovedRightBand(before, after, kRight))
        RefreshRect(*band, false);
    if (const auto band = MovedBottomBand(before, after, kBottom))
        RefreshRect(*band, false);
}

void FoldPanelArea::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void FoldPanelArea::Draw(wxDC& dc) const
{
    const Corners& corners = GetCorners();
    const wxSize size = GetSize();
    const int w = size.x;
    const int h = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Masks are off for the corners, so their own pixels replace whatever was there.
    dc.DrawBitmap(corners.topLeft, 0, 0, false);
    // Example for 100 by 50: top rows span x 4 to 94, right columns 95 to 99, face rows 5 to 48,
    // bottom row 49.
    for (int i = 0; i < kTop; ++i)
        FillRect(dc, kTopRows[i], kLeft, i, w - kLeft - kRight, 1);
    dc.DrawBitmap(corners.topRight, w - kRight, 0, false);
    for (int j = 0; j < kLeft; ++j)
        FillRect(dc, kLeftColumns[j], j, kTop, 1, h - kTop - kBottom);
    for (int k = 0; k < kRight; ++k)
        FillRect(dc, kRightColumns[k], w - kRight + k, kTop, 1, h - kTop - kBottom);
    dc.DrawBitmap(corners.bottomLeft, 0, h - kBottom, false);
    for (int l = 0; l < kBottom; ++l)
        FillRect(dc, kBottomRows[l], kLeft, h - kBottom + l, w - kLeft - kRight, 1);
    dc.DrawBitmap(corners.bottomRight, w - kRight, h - kBottom, false);
    FillRect(dc, palette::FoldAreaFace, kLeft, kTop, w - kLeft - kRight, h - kTop - kBottom);
}
