// The preview's frame skins and titles.
#include "preview/Preview.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewFrame.h"
#include "widgets/draw/SkinBitmaps.h"

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

void Preview::ApplySkin(int skin, bool force)
{
    if (skin == m_skin && !force)
        return;
    m_skin = skin;
    const SkinColours colours = GetSkinColours(skin);
    SetBackgroundColour(colours.background);
    const SkinArt& art = GetSkinArt(skin);
    for (int i = 0; i < 8; ++i)
    {
        m_frameBitmaps[i] = wxBitmap(art.corners[i]);
        m_frameGradients[i] = wxImage(art.edges[i]);
    }
    for (int i = 0; i < 4; ++i)
        m_gapCaps[i] = wxBitmap(art.gapCaps[i]);
    m_gapGradientV = wxImage(art.gapVertical);
    m_gapGradientH = wxImage(art.gapHorizontal);
    MakeAlphaBitmap(m_edgeHandleTop, art.edgeHandleTop, 1.0);
    MakeAlphaBitmap(m_edgeHandleTopHot, art.edgeHandleTopHot, 1.0);
    MakeAlphaBitmap(m_edgeHandleSide, art.edgeHandleSide, 1.0);
    MakeAlphaBitmap(m_edgeHandleSideHot, art.edgeHandleSideHot, 1.0);
    MakeAlphaBitmap(m_swapButton, art.swapButton, 1.0);
    MakeAlphaBitmap(m_swapButtonHot, art.swapButtonHot, 1.0);
    RenderTitles(colours.titleText, colours.titleShade);
    Refresh(false);
}

void Preview::SetTitles(const wxString& title, const wxString& secondTitle)
{
    m_title = ShortenTitle(title);
    m_secondTitle = secondTitle;
    m_showTitle = m_framed && !m_title.empty();
    m_showSecondTitle = m_showTitle && !m_secondTitle.empty();
    ApplyTitleColours();
}

void Preview::ApplyTitleColours()
{
    const SkinColours colours = GetSkinColours(m_skin);
    RenderTitles(colours.titleText, colours.titleShade);
}

void Preview::RenderTitles(const wxColour& text, const wxColour& shadow)
{
    m_titlePanel = wxBitmap();
    if (!m_showTitle)
    {
        m_titleBitmap = wxBitmap();
        return;
    }
    const wxFont first(wxFontInfo(wxSize(0, 11)).FaceName("Liberation Sans").Bold());
    const wxFont second(wxFontInfo(wxSize(0, 10)).FaceName("Liberation Sans"));
    wxSize extent1, extent2;
    {
        wxBitmap scratch(1, 1, 24);
        wxMemoryDC dc(scratch);
        dc.SetFont(first);
        extent1 = dc.GetTextExtent(m_title);
        dc.SetFont(second);
        extent2 = dc.GetTextExtent(m_secondTitle);
    }
    int width = extent1.x, height = extent1.y + 8;
    if (m_showSecondTitle)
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
        dc.DrawText(m_title, width - extent1.x, 5);
        if (m_showSecondTitle)
        {
            dc.SetFont(second);
            dc.DrawText(m_secondTitle, width - extent2.x, extent1.y + 6);
        }
    }
    const wxImage cover = coverage.ConvertToImage();
    m_titleBitmap = MakeRgbaBitmap(width, height);
    wxAlphaPixelData data(m_titleBitmap);
    if (!data)
        return;
    wxAlphaPixelData::Iterator rowStart(data);
    for (int y = 0; y < height; ++y)
    {
        wxAlphaPixelData::Iterator p = rowStart;
        for (int x = 0; x < width; ++x, ++p)
        {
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
