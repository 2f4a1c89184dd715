#pragma once

class wxBitmap;

// Makes the toolkit's drawing form of the bitmap now. A bitmap whose pixels changed through raw
// access is otherwise converted whole at its next drawing, inside the paint that shows it; made
// as soon as the pixels are complete, that work leaves the paint.
void PrepareForDrawing(const wxBitmap& bitmap);

// Leaves the bitmap in its drawing form alone. A bitmap written through raw access keeps its pixel
// buffer beside the drawing form made from it, twice the memory; at rest the buffer is given back,
// to be made again from the drawing form at the next raw access.
void KeepOnlyDrawingForm(wxBitmap& bitmap);
