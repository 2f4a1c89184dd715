#pragma once

#include <wx/bitmap.h>

// Skin bitmaps built from XPM artwork: 32-bit with alpha. A piece that cannot be read leaves the
// target a new empty bitmap (of the size known, else invalid).

// The artwork with transparency from its blue key, grey and alpha scaled by `brightness`.
void MakeAlphaBitmap(wxBitmap& target, const char* const* xpm, double brightness);
// A bar `width` wide and as high as the middle piece: left cap, stretched middle column, right cap.
void MakeStretchedBitmap(wxBitmap& target, int width, const char* const* leftXpm,
                         const char* const* middleXpm, const char* const* rightXpm);
// The colour artwork with the mask artwork's grey as alpha.
void MakeMaskedBitmap(wxBitmap& target, const char* const* colourXpm, const char* const* maskXpm);
// A `width` x `height` bitmap of the 32-bit piece repeated from its top left, pixel for pixel: drawn
// once, it shows what drawing the piece at each place shows. Invalid when the piece gives no pixels.
wxBitmap TileBitmap(const wxBitmap& piece, int width, int height);
// A new 32-bit bitmap with alpha in use, every pixel 0, 0, 0, 0.
wxBitmap MakeRgbaBitmap(int width, int height);
// Every pixel of the 32-bit bitmap becomes 0, 0, 0, 0.
void ClearAlphaBitmap(wxBitmap& bitmap);
