#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// One tab of the round-edge tab strip: its text, the text rendered once, and where it sits.
class TabItem
{
public:
    explicit TabItem(const wxString& label) : label_(label) {}

    const wxString& GetLabel() const { return label_; }
    void SetLabel(const wxString& text) { label_ = text; }
    const wxBitmap& GetBitmap() const { return bitmap_; }
    void SetBitmap(const wxBitmap& rendered) { bitmap_ = rendered; }
    const wxRect& GetRect() const { return rect_; }
    void SetRect(const wxRect& place) { rect_ = place; }
    bool IsEnabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }

private:
    wxString label_;
    wxBitmap bitmap_;
    bool enabled_ = true;
    wxRect rect_;
};
