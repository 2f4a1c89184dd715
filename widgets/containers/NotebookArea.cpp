/*
 * Paints the frame around one page: a top-left corner, the shaded rows along the top, the shaded
 * columns down the left, a bottom-left corner and the bottom rows, then the flat body. Erasing is
 * suppressed and painting is buffered, so each pixel is drawn once per paint. When a resize moves
 * the bottom band, only that band is repainted.
 */
#include "widgets/containers/NotebookArea.h"

#include <array>

#include <wx/dcbuffer.h>

#include "widgets/art/notebook_corner_bottom_left_7x4.xpm"
#include "widgets/art/notebook_corner_top_left_7x8.xpm"
#include "widgets/containers/EdgeBands.h"
#include "widgets/containers/MarginSizer.h"
#include "widgets/containers/RoundEdgeNotebook.h"
#include "widgets/containers/SkinPainting.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
// Edge shades from the outside in.
const std::array<wxColour, 8> kTopRows = {wxColour(0xA4A4A4), wxColour(0xC8C8C8), wxColour(0xCCCCCC),
                                          wxColour(0xD0D0D0), wxColour(0xD5D5D5), wxColour(0xD7D7D7),
                                          wxColour(0xD9D9D9), wxColour(0xDADADA)};
const std::array<wxColour, 7> kLeftColumns = {
    wxColour(0xA3, 0xA8, 0xA9), wxColour(0xCC, 0xCF, 0xCE), wxColour(0xD2, 0xD0, 0xCE), wxColour(0xD5D5D5),
    wxColour(0xD7D7D7),         wxColour(0xD9D9D9),         wxColour(0xDADADA)};
const std::array<wxColour, 4> kBottomRows = {wxColour(0xDADADA), wxColour(0xD9D9D9), wxColour(0xD7D7D7),
                                             wxColour(0xB1B1B1)};
// Each band is as thick as its list of shades: 8 rows on top, 7 columns on the left, 4 rows at the
// bottom.
constexpr int kTop = static_cast<int>(kTopRows.size());
constexpr int kLeft = static_cast<int>(kLeftColumns.size());
constexpr int kBottom = static_cast<int>(kBottomRows.size());

struct Corners
{
    wxBitmap topLeft, bottomLeft;
};

const Corners& GetCorners()
{
    // Made once, on first use, and shared by every area.
    static const Corners corners{wxBitmap(notebook_corner_top_left_7x8_xpm),
                                 wxBitmap(notebook_corner_bottom_left_7x4_xpm)};
    return corners;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(NotebookArea, wxPanel)
    EVT_PAINT(NotebookArea::OnPaint)
    EVT_ERASE_BACKGROUND(NotebookArea::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    NotebookArea::NotebookArea(RoundEdgeNotebook* notebook, wxWindow* page, int top, int left, int right,
                               int bottom)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
    // The same colour as the body fill, so the panel's own background matches the painted face.
    SetBackgroundColour(palette::NotebookFace);
    // The page becomes a child of the area, so the area's margin sizer can lay it out.
    page->Reparent(this);
    SetMarginSizer(this, page, top, left, right, bottom);
}

void NotebookArea::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    // Only a moved bottom band is refreshed, without erasing.
    if (const auto band = MovedBottomBand(before, GetClientSize(), kBottom))
        RefreshRect(*band, false);
}

void NotebookArea::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void NotebookArea::Draw(wxDC& dc) const
{
    const wxSize client = GetClientSize();
    const int cw = client.x;
    const int ch = client.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The bands start at x = kLeft and y = kTop, so only this corner bitmap covers the kLeft by
    // kTop square; the bottom-left one does the same for its square.
    dc.DrawBitmap(GetCorners().topLeft, 0, 0, false);
    for (int i = 0; i < kTop; ++i)
        FillRect(dc, kTopRows[i], kLeft, i, cw - kLeft, 1);
    for (int j = 0; j < kLeft; ++j)
        FillRect(dc, kLeftColumns[j], j, kTop, 1, ch - kTop - kBottom);
    dc.DrawBitmap(GetCorners().bottomLeft, 0, ch - kBottom, false);
    for (int k = 0; k < kBottom; ++k)
        FillRect(dc, kBottomRows[k], kLeft, ch - kBottom + k, cw - kLeft, 1);
    // There is no right band, so the body runs to the right border.
    FillRect(dc, palette::NotebookFace, kLeft, kTop, cw - kLeft, ch - kTop - kBottom);
}
