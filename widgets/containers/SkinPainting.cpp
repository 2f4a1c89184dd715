/*
 * Draws skin pieces by filling rectangles, stretching one-pixel rows or columns of an image with
 * one fill per pixel.
 */
#include "widgets/containers/SkinPainting.h"

void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    // Empty or negative sizes draw nothing.
    if (width <= 0 || height <= 0)
        return;
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

wxColour PixelColour(const wxImage& image, int x, int y)
{
    // Alpha is ignored; only the red, green and blue channels are used.
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void StretchColumns(wxDC& dc, const wxImage& row, int x, int y, int height)
{
    for (int i = 0; i < row.GetWidth(); ++i)
        FillRect(dc, PixelColour(row, i, 0), x + i, y, 1, height);
}

void StretchRows(wxDC& dc, const wxImage& column, int x, int y, int width)
{
    for (int j = 0; j < column.GetHeight(); ++j)
        FillRect(dc, PixelColour(column, 0, j), x, y + j, width, 1);
}
