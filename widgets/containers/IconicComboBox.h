#pragma once

#include "widgets/DynamicControlInterface.h"
#include "widgets/containers/ComboBox.h"

// The combo box of the control-point panels: filled and set through typed values, its list marks
// the committed item with a dot and highlights the row under the mouse with a skinned bar. Items
// whose text holds an at-sign are announced by nobody and committed only from the keyboard.
class IconicComboBox : public ComboBox, public DynamicControlInterface
{
public:
    IconicComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxArrayString& choices,
                   int appearance, bool sizeToWidest, const wxString& name = wxEmptyString);

    int AddItem(const wxString& text);

    using ComboBox::GetValue;
    using ComboBox::SetValue;
    // Integer: the committed item. UTF-8 text: items separated by semicolons. String list: the
    // items. A refill keeps the committed index when it still exists.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    // Only the committed index (integer) can be read.
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    bool Enable(bool enable = true) override;

    // Not GetBestSize: the toolkit grows the best size to the minimum, which would ask here again.
    wxSize GetMinSize() const override { return DoGetBestSize(); }
    void OnPaint(wxPaintEvent& event) override;

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

protected:
    ComboBoxPopup* MakePopup() const override;

private:
    void InitHighlightSkin();
    void Refill(const wxArrayString& items);

    wxBitmap leftCap_;
    wxImage gradient_;
    wxBitmap rightCap_;
    wxBitmap marker_;
    wxBitmap highlightedMarker_;
};
