#pragma once

#include <memory>
#include <vector>

#include <wx/image.h>
#include <wx/sizer.h>

#include "widgets/DynamicControlInterface.h"
#include "widgets/containers/ScrollPanel.h"

class FoldPanel;
class FoldPanelButton;

// The scrolled window of a fold panel that holds its stack of captions and areas. Scrolling moves
// the stack; a stack shorter than the window always sits at the top.
class FoldPanelContWin : public wxPanel
{
public:
    explicit FoldPanelContWin(FoldPanel* owner);

    bool Layout() override;
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnMouseWheel(wxMouseEvent& event) { event.Skip(); }

    FoldPanel* owner_;

    wxDECLARE_EVENT_TABLE();
};

// A scrolling stack of captioned areas, each folded and unfolded by a click on its caption. After
// every fold the panel refits its scrolling and sends a button event with its own id.
class FoldPanel : public ScrollPanel, public DynamicControlInterface
{
public:
    FoldPanel() = default;
    // Skin 0 is the dark look, the only one there is. With `grow` the panel's minimum height
    // follows its content and a fold lays the parent out again.
    FoldPanel(wxWindow* parent, int skin, bool grow);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name, int skin, bool grow);

    // The caption's background is made from XPM data, when given; the panel keeps that image.
    void AddArea(const wxString& caption, wxWindow* content, bool foldable, wxWindow* extra,
                 const char* const* captionImageXpm, bool hideCaption);
    // The caller keeps `captionImage` alive as long as the panel.
    void AddArea(const wxString& caption, wxWindow* content, bool foldable, int margin, wxWindow* extra,
                 const wxImage* captionImage, bool hideCaption);

    void SetCaption(wxWindow* content, const wxString& text);
    // A null content means the first area.
    bool IsExpanded(wxWindow* content) const;
    void Expand(wxWindow* content, bool expand);

    FoldPanelContWin* GetContentWindow() const { return contentWindow_; }
    wxBoxSizer* GetStack() const { return stack_; }

    void SetLabel(const wxString& text) override;
    // "UpdateVirtualSize" with an integer refits the panel; nothing else is taken.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    bool Enable(bool enable = true) override;

    void OnContentResized(const wxSize& oldSize, const wxSize& newSize) override;
    void Draw(wxDC& dc) const;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void AddAreaCommon(const wxString& caption, wxWindow* content, bool foldable, int top, int left,
                       int right, int bottom, wxWindow* extra, const wxImage* captionImage, bool hideCaption);
    FoldPanelButton* FindButton(wxWindow* content, bool nullMeansFirst) const;
    void RefitAfterToggle();
    void OnCaptionClicked(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    int skin_ = 0;
    bool grow_ = false;
    FoldPanelContWin* contentWindow_ = nullptr;
    wxBoxSizer* stack_ = nullptr;
    FoldPanelButton* lastButton_ = nullptr;
    std::vector<std::unique_ptr<wxImage>> captionImages_;

    wxDECLARE_DYNAMIC_CLASS(FoldPanel);
    wxDECLARE_EVENT_TABLE();
};
