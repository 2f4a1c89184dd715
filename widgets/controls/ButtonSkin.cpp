/*
 * Generates the button skins in code rather than loading pictures. Each look is an outline grey
 * plus a vertical gradient between two greys, drawn into a left cap, a one-pixel middle column and
 * a mirrored right cap. Every skin holds ten sets of pieces, and its highlighted half copies the
 * first five. Each getter builds its skins in function-local statics on the first call and returns
 * references that stay valid afterwards. DrawButtonSkin lays the pieces across a client area, and
 * the two small helpers at the end serve the button classes.
 */
#include "widgets/controls/ButtonSkin.h"

#include <wx/dc.h>
#include <wx/window.h>

namespace
{
// Cap pixels of this colour are masked out, and a middle row of this colour is skipped by
// DrawButtonSkin.
const wxColour transparentKey(255, 0, 255);

// The greys of one look: outline, and the fill from the top row to the bottom row.
struct SkinLook
{
    unsigned char outline, top, bottom;
    bool pressed; // an inner shadow on the left, in the wider left cap
};

// Looks 0-4: normal, hover, on, on and hover, disabled.
const SkinLook darkLooks[5] = {
    {24, 78, 58, false}, {24, 96, 72, false}, {20, 44, 56, true}, {20, 52, 66, true}, {40, 54, 50, false},
};
const SkinLook lightLooks[5] = {
    {128, 232, 210, false}, {118, 246, 224, false}, {110, 196, 212, true},
    {110, 196, 212, true},  {170, 222, 222, false},
};

// A linear gradient from `top` at row 1 to `bottom` at row height − 2, using integer division.
// Span is at least 1, so heights under 4 cannot divide by zero. Example: height 18 gives span 15.
// For the normal dark look (78 to 58), row 8 gives 78 + (−20 × 7) / 15 = 78 − 9 = 69.
unsigned char FillAt(const SkinLook& look, int y, int height)
{
    const int span = std::max(height - 3, 1);
    return static_cast<unsigned char>(look.top + (look.bottom - look.top) * (y - 1) / span);
}

void SetGrey(wxImage& image, int x, int y, unsigned char grey)
{
    image.SetRGB(x, y, grey, grey, grey);
}

// A cap `width` wide; `mirrored` puts the outline on the right, for the right cap.
wxBitmap MakeCap(const SkinLook& look, int width, int height, bool mirrored)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int column = 0; column < width; ++column)
        {
            const int x = mirrored ? width - 1 - column : column;
            const bool edgeRow = y == 0 || y == height - 1;
            // Counted from the outer edge: column 0's top and bottom pixels take the mask colour
            // to round the corner, and the rest of column 0 and rows 0 and height − 1 take the
            // outline grey. A pressed look's left cap also darkens column 1 to 14 below the fill.
            if (column == 0 && edgeRow)
                image.SetRGB(x, y, transparentKey.Red(), transparentKey.Green(), transparentKey.Blue());
            else if (column == 0 || edgeRow)
                SetGrey(image, x, y, look.outline);
            else if (look.pressed && !mirrored && column == 1)
                SetGrey(image, x, y, FillAt(look, y, height) - 14);
            else
                SetGrey(image, x, y, FillAt(look, y, height));
        }
    image.SetMaskColour(transparentKey.Red(), transparentKey.Green(), transparentKey.Blue());
    return wxBitmap(image);
}

wxImage MakeMiddle(const SkinLook& look, int height)
{
    wxImage image(1, height);
    for (int y = 0; y < height; ++y)
        SetGrey(image, 0, y, y == 0 || y == height - 1 ? look.outline : FillAt(look, y, height));
    return image;
}

ButtonSkin MakeSkin(const SkinLook (&looks)[5], int height, const int (&leftWidths)[5],
                    const int (&rightWidths)[5])
{
    ButtonSkin skin;
    for (int state = 0; state < 10; ++state)
    {
        // Taking state modulo 5 gives states 5–9 the same look as states 0–4.
        const int look = state % 5;
        skin.left[state] = MakeCap(looks[look], leftWidths[look], height, false);
        skin.middle[state] = MakeMiddle(looks[look], height);
        skin.right[state] = MakeCap(looks[look], rightWidths[look], height, true);
    }
    return skin;
}

constexpr int textualLeft[5] = {4, 4, 5, 5, 4};
constexpr int textualRight[5] = {4, 4, 4, 4, 4};
} // namespace

const ButtonSkin& TextualButtonSkin(int kind)
{
    static const ButtonSkin dark = MakeSkin(darkLooks, 18, textualLeft, textualRight);
    static const ButtonSkin light = MakeSkin(lightLooks, 18, textualLeft, textualRight);
    // Any kind other than 2 gets the dark skin.
    return kind == 2 ? light : dark;
}

const ButtonSkin& ColourButtonSkin()
{
    static const ButtonSkin skin = MakeSkin(darkLooks, 17, textualLeft, textualRight);
    return skin;
}

const ButtonSkin& BigIconicButtonSkin(int skin)
{
    static const ButtonSkin standard = MakeSkin(darkLooks, 27, {4, 4, 7, 7, 4}, {3, 4, 4, 4, 4});
    static const ButtonSkin tall = MakeSkin(darkLooks, 39, {7, 7, 7, 7, 7}, {7, 7, 7, 7, 7});
    return skin == 1 ? tall : standard;
}

const std::array<wxBitmap, 10>& ToolBarButtonSkin()
{
    static const std::array<wxBitmap, 10> skin = []
    {
        constexpr int width = 24, height = 18, cap = 3;
        // Normal, hover, on, on and hover; the disabled look is the normal one.
        constexpr int looks[5] = {0, 1, 2, 3, 0};
        std::array<wxBitmap, 10> pictures;
        for (int state = 0; state < 10; ++state)
        {
            const SkinLook& look = darkLooks[looks[state % 5]];
            const wxImage left = MakeCap(look, cap, height, false).ConvertToImage();
            const wxImage right = MakeCap(look, cap, height, true).ConvertToImage();
            const wxImage middle = MakeMiddle(look, height);
            wxImage picture(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // For the 24-wide picture with 3-wide caps, x 0–2 come from the left cap and x
                    // 21–23 from the right cap at x − 21. Every pixel in between copies the single
                    // middle column.
                    const wxImage& piece = x < cap ? left : x >= width - cap ? right : middle;
                    const int pieceX = x < cap ? x : x >= width - cap ? x - (width - cap) : 0;
                    picture.SetRGB(x, y, piece.GetRed(pieceX, y), piece.GetGreen(pieceX, y),
                                   piece.GetBlue(pieceX, y));
                }
            // The corner pixels copied from the caps still hold the mask colour, so masking the
            // composed picture restores their transparency.
            picture.SetMaskColour(transparentKey.Red(), transparentKey.Green(), transparentKey.Blue());
            pictures[state] = wxBitmap(picture);
        }
        return pictures;
    }();
    return skin;
}

void DrawButtonSkin(wxDC& dc, const ButtonSkin& skin, ButtonVisualState state, const wxSize& size)
{
    const int index = SkinIndex(state);
    const wxBitmap& left = skin.left[index];
    const wxBitmap& right = skin.right[index];
    const wxImage& middle = skin.middle[index];
    // Example: a client 30 high with a 27-high skin gives top 1.
    const int top = (size.y - middle.GetHeight()) / 2;
    dc.DrawBitmap(left, 0, top, true);
    dc.DrawBitmap(right, size.x - right.GetWidth(), top, true);
    // If the client is narrower than both caps together, only the caps are drawn, and they may
    // overlap.
    const int middleWidth = size.x - left.GetWidth() - right.GetWidth();
    if (middleWidth <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int y = 0; y < middle.GetHeight(); ++y)
    {
        const wxColour colour(middle.GetRed(0, y), middle.GetGreen(0, y), middle.GetBlue(0, y));
        if (colour == transparentKey)
            continue;
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(left.GetWidth(), top + y, middleWidth, 1);
    }
}

void FillCorners(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    for (const wxPoint& corner :
         {rect.GetTopLeft(), rect.GetTopRight(), rect.GetBottomLeft(), rect.GetBottomRight()})
        dc.DrawRectangle(corner.x, corner.y, 1, 1);
}

void SetFixedButtonSize(wxWindow& button, const wxSize& size)
{
    // The cached best size stops layout from asking DoGetBestSize again.
    button.CacheBestSize(size);
    button.SetMinSize(size);
    button.SetSize(size);
}
