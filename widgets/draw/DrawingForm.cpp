#include "widgets/draw/DrawingForm.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

wxBitmap MakeDrawingFormBitmap(int width, int height)
{
    wxBitmap bitmap(width, height, 32);
    // Selected into a memory DC, the bitmap is made in the drawing form, cleared.
    if (bitmap.IsOk())
        wxMemoryDC dc(bitmap);
    return bitmap;
}

void CopyIntoDrawingForm(wxBitmap& target, const wxBitmap& source, wxPoint at)
{
    if (!target.IsOk() || !source.IsOk())
        return;
    wxMemoryDC dc(target);
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context)
        return;
    // Copying would clear everything outside the source without the clip.
    dc.SetClippingRegion(wxRect(at, source.GetSize()));
    context->SetCompositionMode(wxCOMPOSITION_SOURCE);
    dc.DrawBitmap(source, at, false);
}
