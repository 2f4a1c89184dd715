#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// One tab of the round-edge tab strip: its text, the text rendered once, and where it sits.
class TabItem
{
public:
    explicit TabItem(const wxString& label) : label(label) {}

    const wxString& GetLabel() const { return label; }
    void SetLabel(const wxString& text) { label = text; }
    const wxBitmap& GetBitmap() const { return bitmap; }
    void SetBitmap(const wxBitmap& rendered) { bitmap = rendered; }
    const wxRect& GetRect() const { return rect; }
    void SetRect(const wxRect& place) { rect = place; }
    bool IsEnabled() const { return enabled; }
    void Enable() { enabled = true; }
    void Disable() { enabled = false; }

private:
    wxString label;
    wxBitmap bitmap;
    bool enabled = true;
    wxRect rect;
};
