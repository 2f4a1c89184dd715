#pragma once

#include <memory>
#include <vector>

#include <wx/control.h>

#include "widgets/containers/NotebookControlInterface.h"
#include "widgets/containers/TabItem.h"

// The tab strip above a page container: light tabs with rounded upper corners. A tab is picked
// only when the left button goes down and up on the same tab; the strip then marks it and shows
// its page. A change of tab after the first sends a choice event with the new index.
class HorizontalRoundEdgeControl : public wxControl, public NotebookControlInterface
{
public:
    HorizontalRoundEdgeControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0);
    ~HorizontalRoundEdgeControl() override;

    void AppendTab(const wxString& label, bool select);
    void SelectTabAndPage(int index);
    int GetSelection() const { return selected_; }
    int GetTabCount() const { return static_cast<int>(tabs_.size()); }
    const TabItem& GetTab(int index) const { return *tabs_.at(index); }

    void SelectTab(int index) override;
    void AddTab(const wxString& label) override;
    void SetNotebook(NotebookInterface* notebook) override { container_ = notebook; }

    // What the strip's margin above the tabs is filled with.
    wxColour GetParentBackgroundColour() const;
    void Draw(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void RenderTabLabel(TabItem& tab) const;
    void LayoutTabs();
    void UpdateHover(const wxPoint& point);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    std::vector<std::unique_ptr<TabItem>> tabs_;
    wxRect stripRect_;
    int selected_ = -1;
    int hover_ = -1;
    int stripHeight_ = 0;
    int pressedIndex_ = -1;
    bool pressed_ = false;
    NotebookInterface* container_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
