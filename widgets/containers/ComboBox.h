#pragma once

#include <cstdint>
#include <vector>

#include <wx/odcombo.h>

#include "widgets/containers/ComboBoxSkin.h"
#include "widgets/containers/NotebookControlInterface.h"

class ComboBoxPopup;

// The skinned read-only drop-down list. Empty items are separators; single items can be
// disabled. A user's commit posts a combo-box selection event and, when the combo box selects the
// pages of a page container, shows that page. Typed characters select nothing.
class ComboBox : public wxOwnerDrawnComboBox, public NotebookControlInterface
{
public:
    ComboBox();
    ComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxArrayString& choices,
             int appearance, bool sizeToWidest, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, const wxString& name = wxEmptyString,
             bool selectOnHover = true);
    // An open list closes first, while everything its closing reads is still there.
    ~ComboBox() override;

    // Closes the list if it is open, giving the mouse back; whether it was open.
    bool CloseList();
    // Whether the list is wholly closed, not shown nor on its way.
    bool IsListHidden() const;

    void EnableItem(int n, bool enable);
    bool IsItemEnabled(int n) const;
    // Whether item n can be committed: it has text and is enabled.
    bool IsItemSelectable(int n) const;
    // The widest item plus the arrow piece and padding: the width that shows every item.
    int GetWidestItemWidth() override;
    const wxColour& GetColour(ComboColour role) const { return skin_->colours[role]; }
    // What the rounded corners of the closed control are filled with.
    wxColour GetParentBackgroundColour() const;
    // The line highlighted in the list, -1 for none.
    int GetCurrentLine() const;

    // Shows page n of the linked container first, then item n; posts no event.
    void Select(int n) override;

    void SelectTab(int index) override;
    void AddTab(const wxString& label) override;
    void SetNotebook(NotebookInterface* notebook) override;

    bool AcceptsFocusFromKeyboard() const override { return false; }
    bool IsKeyPopupToggle(const wxKeyEvent& event) const override;

    virtual void OnPaint(wxPaintEvent& event);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void DoSetPopupControl(wxComboPopup* popup) override;
    virtual ComboBoxPopup* MakePopup() const;

    // The text colour of a list row; also used for its committed-item marker.
    const wxColour& RowColour(int item) const;
    // R: a list row inside the list's outer line; F: the part of it that takes the row colour.
    struct RowRects
    {
        wxRect r, f;
    };
    RowRects GetRowRects(const wxRect& rect, int item) const;
    // The list's black outer line, its inner line and the margins above the first and below the
    // last row.
    void DrawRowFrame(wxDC& dc, const wxRect& r, int item) const;
    // Where a row's text box lies: the first row leaves room for the top margin, the last for
    // the bottom one.
    void GetTextBox(const wxRect& rect, int item, int& top, int& height) const;
    // Whether the closed control is drawn hot: pressed, under the mouse or open.
    bool IsHot() const;

private:
    void ApplyAppearance(int appearance);
    const ComboStatePieces& CurrentPieces() const;
    void DrawControlBackground(wxDC& dc, const wxRect& rect) const;
    void DrawRowBackground(wxDC& dc, const wxRect& rect, int item) const;
    void DrawRow(wxDC& dc, const wxRect& rect, int item) const;
    void ForwardPaint(wxPaintEvent& event) { OnPaint(event); }
    void OnChar(wxKeyEvent& event);

    const ComboBoxSkin* skin_ = nullptr;
    bool sizeToWidest_ = true;
    std::vector<std::uint16_t> enabled_;
    bool selectOnHover_ = true;
    NotebookInterface* notebook_ = nullptr;
    ComboBoxPopup* popup_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ComboBox);
    wxDECLARE_EVENT_TABLE();
};

// Closes the open list of a combo box in the window or below it, giving the mouse back; whether
// one was open.
bool CloseOpenComboList(wxWindow& window);
// Whether a combo box in the window or below it has its list open.
bool HasOpenComboList(wxWindow& window);
