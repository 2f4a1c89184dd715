#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

// Bitmaps held only in the toolkit's drawing form. On GTK a 32-bit bitmap written through raw
// access is a pixel buffer, which the toolkit converts into a second, premultiplied copy at its next
// drawing and then keeps beside it; a bitmap drawn into holds that copy alone. The preview's tiles,
// large and shown again and again, are kept so: half the memory, and no conversion in the paint.

// A transparent bitmap of the size, in the drawing form.
wxBitmap MakeDrawingFormBitmap(int width, int height);

// The target's pixels under the source become the source's, alpha included (not blended), with
// the source's top left at `at`; the rest stay. The target is left in the drawing form.
void CopyIntoDrawingForm(wxBitmap& target, const wxBitmap& source, wxPoint at);
