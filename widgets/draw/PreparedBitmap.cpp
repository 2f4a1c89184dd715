#include "widgets/draw/PreparedBitmap.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

void PrepareForDrawing(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    // The toolkit keeps the form it made for a drawing; one pixel of it is drawn here.
    wxBitmap pixel(1, 1, 32);
    wxMemoryDC dc(pixel);
    dc.DrawBitmap(bitmap, 0, 0, false);
}
