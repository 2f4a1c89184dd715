// The painter's frame skins and titles.
#include "preview/PreviewPainter.h"

#include "preview/Preview.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewFrame.h"
#include "widgets/draw/SkinBitmaps.h"

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

// Stores skin_ first, since ApplyTitleColours and FrameThickness read it later. Then it copies the
// skin's eight corner bitmaps and edge images, its four gap caps and both gap gradients, and
// builds the plain and hot alpha bitmaps for the edge handles and the swap button. Last, it
// re-renders the titles in the new skin's colours.
void PreviewPainter::ApplySkin(int skin)
{
    skin_ = skin;
    const SkinColours colours = GetSkinColours(skin);
    preview_.SetBackgroundColour(colours.background);
    const SkinArt& art = GetSkinArt(skin);
    for (int i = 0; i < 8; ++i)
    {
        frameBitmaps_[i] = wxBitmap(art.corners[i]);
        frameGradients_[i] = wxImage(art.edges[i]);
    }
    for (int i = 0; i < 4; ++i)
        gapCaps_[i] = wxBitmap(art.gapCaps[i]);
    gapGradientV_ = wxImage(art.gapVertical);
    gapGradientH_ = wxImage(art.gapHorizontal);
    MakeAlphaBitmap(edgeHandleTop_, art.edgeHandleTop, 1.0);
    MakeAlphaBitmap(edgeHandleTopHot_, art.edgeHandleTopHot, 1.0);
    MakeAlphaBitmap(edgeHandleSide_, art.edgeHandleSide, 1.0);
    MakeAlphaBitmap(edgeHandleSideHot_, art.edgeHandleSideHot, 1.0);
    MakeAlphaBitmap(swapButton_, art.swapButton, 1.0);
    MakeAlphaBitmap(swapButtonHot_, art.swapButtonHot, 1.0);
    RenderTitles(colours.titleText, colours.titleShade);
}

wxSize PreviewPainter::SwapButtonSize() const
{
    // Until a skin supplies the swap button art, a fixed 19 by 16 size is reported.
    return swapButton_.IsOk() ? swapButton_.GetSize() : wxSize(19, 16);
}

void PreviewPainter::SetTitles(const wxString& title, const wxString& secondTitle)
{
    title_ = title;
    secondTitle_ = secondTitle;
    ApplyTitleColours();
}

void PreviewPainter::ApplyTitleColours()
{
    const SkinColours colours = GetSkinColours(skin_);
    RenderTitles(colours.titleText, colours.titleShade);
}

void PreviewPainter::RenderTitles(const wxColour& text, const wxColour& shadow)
{
    // The cached title panel is dropped on every call, including when titles are hidden.
    titlePanel_ = wxBitmap();
    const bool secondShown = viewport_.ShowsTitle() && !secondTitle_.empty();
    if (!viewport_.ShowsTitle())
    {
        titleBitmap_ = wxBitmap();
        return;
    }
    const wxFont first(wxFontInfo(wxSize(0, 11)).FaceName("Liberation Sans").Bold());
    const wxFont second(wxFontInfo(wxSize(0, 10)).FaceName("Liberation Sans"));
    wxSize extent1, extent2;
    {
        // A one-pixel scratch bitmap gives a memory DC in which both lines are measured with their
        // own fonts before the real bitmap's size is known.
        wxBitmap scratch(1, 1, 24);
        wxMemoryDC dc(scratch);
        dc.SetFont(first);
        extent1 = dc.GetTextExtent(title_);
        dc.SetFont(second);
        extent2 = dc.GetTextExtent(secondTitle_);
    }
    // There are eight rows beyond the text: five above it and room below for the shadow. A
    // 13-pixel first line gives height 21, and a 12-pixel second line adds 13 more rows, one of
    // them a gap.
    int width = extent1.x, height = extent1.y + 8;
    if (secondShown)
    {
        width = std::max(width, extent2.x);
        height += extent2.y + 1;
    }
    // White on black gives the coverage; it becomes the text colour over a one-pixel drop shadow.
    wxBitmap coverage(width, height, 24);
    {
        wxMemoryDC dc(coverage);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(first);
        // Both lines are right-aligned. The second line starts just below the first, whose rows
        // end before 5 + extent1.y + 1.
        dc.DrawText(title_, width - extent1.x, 5);
        if (secondShown)
        {
            dc.SetFont(second);
            dc.DrawText(secondTitle_, width - extent2.x, extent1.y + 6);
        }
    }
    const wxImage cover = coverage.ConvertToImage();
    titleBitmap_ = MakeRgbaBitmap(width, height);
    wxAlphaPixelData data(titleBitmap_);
    if (!data)
        return;
    wxAlphaPixelData::Iterator rowStart(data);
    for (int y = 0; y < height; ++y)
    {
        wxAlphaPixelData::Iterator p = rowStart;
        for (int x = 0; x < width; ++x, ++p)
        {
            // e is this pixel's text coverage and above is the coverage one row up, so the shadow
            // falls one pixel below the text. e=255 gives the text colour at alpha 255. e=0 under
            // a covered pixel (above=255) gives the shadow colour at alpha 255. The colour
            // channels are scaled by the same combined coverage as the alpha.
            const int e = cover.GetRed(x, y);
            const int above = y > 0 ? cover.GetRed(x, y - 1) : 0;
            auto channel = [&](int t, int s) { return (e * t + ((255 - e) * above) * s / 255) / 255; };
            p.Red() = channel(text.Red(), shadow.Red());
            p.Green() = channel(text.Green(), shadow.Green());
            p.Blue() = channel(text.Blue(), shadow.Blue());
            p.Alpha() = e + above - e * above / 255;
        }
        rowStart.OffsetY(data, 1);
    }
}

wxSize PreviewPainter::FrameThickness() const
{
    wxSize frame(0, 0);
    // With no skin applied (a negative index) the frame has no thickness.
    if (skin_ < 0)
        return frame;
    // Odd indices add their edge image's width to frame.x, and even indices add their edge image's
    // height to frame.y.
    for (int i = 0; i < 8; ++i)
        (i % 2 ? frame.x : frame.y) += i % 2 ? frameGradients_[i].GetWidth() : frameGradients_[i].GetHeight();
    return frame;
}
