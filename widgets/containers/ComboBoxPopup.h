#pragma once

#include <wx/odcombo.h>

class ComboBox;
class NotebookInterface;

// The list of the skinned combo boxes. The highlighted line follows the mouse and the navigation
// keys; only Enter or a click commits it. Every closing announces the committed item again, which
// undoes what hovering announced.
class ComboBoxPopup : public wxVListBoxComboPopup
{
public:
    explicit ComboBoxPopup(bool selectOnHover);

    void SetNotebook(NotebookInterface* link) { notebook_ = link; }
    // The highlighted line; the committed value is GetSelection().
    int GetCurrentLine() const;

    // Posts the selection event for `item` when it can be committed.
    virtual void SendSelectionIfSelectable(int item);

    void OnDismiss() override;
    void PaintComboControl(wxDC& dc, const wxRect& rect) override;
    void OnComboKeyEvent(wxKeyEvent& event) override;
    void OnComboCharEvent(wxKeyEvent& event) override;
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;

protected:
    ComboBox* GetComboBox() const;
    // Closes the list and commits the highlighted line when it is selectable.
    void DismissWithEvent();
    void DismissAndCommit(bool acceptable);
    void OnLeftUp(wxMouseEvent& event);

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnChar(wxKeyEvent&) {}

    NotebookInterface* notebook_ = nullptr;
    bool selectOnHover_;

    wxDECLARE_EVENT_TABLE();
};
