/*
 * Works out where the frame's corner and edge pictures go around the image areas and around the
 * window, picks a skin's three colours, and shortens long titles for display. The three functions
 * are independent of each other and share only the size constants of the header.
 */
#include "preview/PreviewFrame.h"

#include "widgets/draw/SkinPalette.h"

FramePieces LayoutFramePieces(const wxRect& areas, wxSize client)
{
    const int x = areas.x, y = areas.y, w = areas.width, h = areas.height;
    // c is half an image corner, so each image corner picture is centred on the corner point of
    // the areas rectangle; with ImageCornerSize 20, c is 10 and an area at x = 100 puts its left
    // corners at x = 90.
    const int c = ImageCornerSize / 2, cw = client.x, ch = client.y, k = WindowCornerSize;
    FramePieces p;
    p.corners[0] = wxPoint(x - c, y - c);
    p.corners[1] = wxPoint(x + w - c, y - c);
    p.corners[2] = wxPoint(x + w - c, y + h - c);
    p.corners[3] = wxPoint(x - c, y + h - c);
    // Image edge strips run between the corner pictures, so each is the side less two
    // half-corners: a width of 300 gives a top strip of 280 starting at x + 10. The top and left
    // strips start c outside the area, while the right and bottom strips start on its far edge.
    p.strips[0] = wxRect(x + c, y - c, w - 2 * c, 0);
    p.strips[1] = wxRect(x + w, y + c, 0, h - 2 * c);
    p.strips[2] = wxRect(x + c, y + h, w - 2 * c, 0);
    p.strips[3] = wxRect(x - c, y + c, 0, h - 2 * c);
    // Window corners sit flush inside the client area and are a whole WindowCornerSize big, so the
    // window strips start and end k from each side.
    p.corners[4] = wxPoint(0, 0);
    p.corners[5] = wxPoint(cw - k, 0);
    p.corners[6] = wxPoint(cw - k, ch - k);
    p.corners[7] = wxPoint(0, ch - k);
    p.strips[4] = wxRect(k, 0, cw - 2 * k, 0);
    p.strips[5] = wxRect(cw - k, k, 0, ch - 2 * k);
    p.strips[6] = wxRect(k, ch - k, cw - 2 * k, 0);
    p.strips[7] = wxRect(0, k, 0, ch - 2 * k);
    return p;
}

SkinColours GetSkinColours(int skin)
{
    // Negative or large skin codes all fall back to palette entry 0.
    const int index = skin == 1 || skin == 2 ? skin : 0;
    return {palette::FrameBackground[index], palette::FrameTitleText[index], palette::FrameTitleShade[index]};
}

wxString ShortenTitle(const wxString& title)
{
    constexpr size_t Longest = 70, Kept = 60;
    if (title.length() <= Longest)
        return title;
    // With an 80-character title ending in ".tif", ext is "tif", so the result is the first 60
    // characters before the last dot followed by " ... .tif".
    const wxString ext = title.AfterLast('.');
    if (ext.length() >= 5) // also a title without any dot
        return title.Left(Kept) + " ...";
    return title.BeforeLast('.').Left(Kept) + " ... ." + ext;
}
