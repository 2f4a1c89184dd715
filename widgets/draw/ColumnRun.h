#pragma once

#include <unordered_map>

#include <wx/bitmap.h>

class wxDC;

// A one-pixel-wide skin column drawn over a run of columns. Each run width is drawn as one bitmap,
// made at its first use: a drawing per column costs a paint more than the whole run does.
class ColumnRun
{
public:
    ColumnRun() = default;
    explicit ColumnRun(const wxBitmap& column) : column_(column) {}

    // Draws the column at x, x + 1, ..., x + width - 1, its top at y.
    void Draw(wxDC& dc, int x, int y, int width);

private:
    wxBitmap column_;
    std::unordered_map<int, wxBitmap> runs_;
};
