#pragma once

class wxBitmap;

// Makes the toolkit's drawing form of the bitmap now. A bitmap whose pixels changed through raw
// access is otherwise converted whole at its next drawing, inside the paint that shows it; made
// as soon as the pixels are complete, that work leaves the paint.
void PrepareForDrawing(const wxBitmap& bitmap);
