#pragma once

#include <vector>

#include <wx/control.h>

#include "cppanels/CPListboxRow.h"
#include "cppanels/PanelFrame.h"
#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"

// The owner-drawn list of the image's control points and groups: colour swatch, name, size, and
// per row an effect box and an inking box, with a header button that switches every inking. It
// selects rows with plain, Ctrl and Shift clicks on the names and reports every change by mouse as
// a command event through its own handler (so the parent hears it); it changes no control point
// itself, and changes made by its owner report nothing.
//
// Events, all with the list's id: wxEVT_COMMAND_LISTBOX_SELECTED when a click changed the
// selection; wxEVT_COMMAND_CHECKBOX_CLICKED "Inking" or "EffectActive" with the row whose box
// changed, or "Inking" with -1 (all on) or -2 (all off) from the header; wxEVT_COMMAND_ENTER with
// the row under the mouse on every move, -1 when it leaves.
class CPListbox : public wxControl, public DynamicControlInterface
{
public:
    CPListbox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
              const wxArrayString& labels, long style, const wxValidator& validator, const wxString& name);
    ~CPListbox() override;

    int AddRow(const wxString& label);
    // A row named as the next control point ("Control Point 4" after three rows).
    int AddControlPointRow();
    void ClearRows();
    // The owner calls this after changing the set of rows; repaints when the rows differ from
    // those last painted.
    void LayoutRows();

    // Setters ignore a row outside the list; none repaints or reports.
    void SetRowValue(int row, int value);
    void SetRowValueText(int row, const wxString& text);
    void SetRowInking(int row, bool on);
    void SetRowEffectActive(int row, bool on);
    void SetRowGroupMember(int row, bool member);
    void SetRowIsGroup(int row, bool group);
    void SetRowColour(int row, const wxColour& colour);
    // -1 deselects every row.
    void SelectRow(int row);
    void DeselectRow(int row);

    int GetRowCount() const { return int(rows_.size()); }
    bool IsRowSelected(int row) const;
    // Appends the selected rows in order; returns the array's count.
    int GetSelections(wxArrayInt& selections) const;
    const CPListboxRow& GetRow(int row) const { return rows_.at(row); }
    const wxRect& GetRowRect(int row) const { return rowRects_.at(row); }
    const wxRect& GetHeaderButtonRect() const { return allInkingRect_; }

    // Keys: "select" and "deselect" (int row), "inking[n]" and "effectOn[n]" (int), "disableInkings"
    // (bool), "refill" (string list, as wxArrayString or TextPointerList: label and value text per
    // row, "%d" in a label becoming the row number), "value" (accepted, no effect). Type 15 is a
    // programming error and throws.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    // Bool only: "selected[n]", "inking[n]", "effectOn[n]".
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    bool Enable(bool enable = true) override;

    // The paint routine.
    void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    bool IsVisibleRow(int row) const { return !rows_[row].groupMember; }
    void Refill(const std::vector<wxString>& texts);
    void SendCheckbox(const wxString& text, int value);
    void SendEnter(int row);
    void ClickHeaderButton();
    bool ClickRowLabel(int row, bool control, bool shift);
    // The box's flag of every selected row flips to on, or to off when all are on.
    void ApplyToSelection(bool CPListboxRow::*flag, const wxString& eventText);
    void ToggleBox(int row, bool CPListboxRow::*flag, const wxString& eventText);
    void UpdateToolTip(const wxPoint& position, bool enteringHeader);
    void DrawRow(wxDC& dc, int row, int visibleIndex, int groupNumber);
    void DrawBox(wxDC& dc, const wxRect& box, bool ticked, bool hover, bool selected) const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);

    // The rows as laid out, compared with those last painted.
    struct LaidOutRows
    {
        std::vector<CPListboxRow> rows;
        std::vector<wxRect> rects;
        wxRect allInkingRect;
        bool operator==(const LaidOutRows&) const = default;
    };
    LaidOutRows CurrentRows() const { return {rows_, rowRects_, allInkingRect_}; }

    std::vector<CPListboxRow> rows_;
    std::vector<wxRect> rowRects_;
    LaidOutRows paintedRows_;
    wxFont listFont_;
    int anchorRow_ = -1;
    bool inkingsDisabled_ = false;
    int hoverInkingRow_ = -1;
    int hoverEffectRow_ = -1;
    bool allInkingHover_ = false;
    wxRect allInkingRect_;
    wxSize laidOutSize_;
    PanelFrame frame_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
