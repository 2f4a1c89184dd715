#pragma once

#include "preview/PreviewViewInfo.h"

#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class PreviewChildEvent;
class PreviewChildObjectList;
class wxDC;
class wxWindow;

// Something a preview draws over the image and hands the mouse to. Points are side-local window
// pixels; preview is the preview window. The object reports its changes through its owner list; without an
// owner nobody hears.
class PreviewChildObject : public wxObject
{
public:
    PreviewChildObject() = default;
    PreviewChildObject(PreviewChildObjectList* owner, const wxRect& bounds, const wxFont& font);
    // Leaves the owner list (event 4) when it is still in it.
    ~PreviewChildObject() override;

    // area is (0, 0, area width, area height).
    virtual void Draw(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool isCurrent, bool isHover,
                      bool drawAll) = 0;
    virtual bool HitTest(const wxPoint& point, const PreviewViewInfo& view, bool isCurrent) = 0;
    virtual void OnLeftDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                            bool isCurrent) = 0;
    virtual void OnRightDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                             bool isCurrent) = 0;
    virtual void OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                          bool isCurrent) = 0;
    virtual void OnEnter(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                         bool isCurrent) = 0;
    virtual void OnLeave(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) = 0;
    virtual void OnHover(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                         bool isCurrent) = 0;
    virtual void OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) = 0;
    virtual bool IsInView(const PreviewViewInfo& view) = 0;
    virtual wxRect GetRect() = 0;
    virtual wxPoint GetPosition() = 0;
    virtual void SetPosition(const wxPoint& position) = 0;
    // Null when the kind cannot be copied.
    virtual PreviewChildObject* Clone() = 0;
    // Sets a named value without reporting it, so that spreading a value does not echo.
    virtual int SetValue(const wxString& name, double value);

    void SetOwner(PreviewChildObjectList* owner) { owner_ = owner; }
    PreviewChildObjectList* GetOwner() const { return owner_; }

    void NotifyUpdate(const wxRect& rect, bool modified, bool changed, int flags);
    void NotifyValue(const wxString& name, double value, int flags);
    void NotifyGeometry(const wxRect& rect, bool modifier, bool moved);
    // Takes the event over.
    void SendEvent(PreviewChildEvent* event);

    // A rect that is not empty marks a selection by click.
    void SelectWithRect(const wxRect& rect, bool select);
    void Select(bool select) { SelectWithRect(wxRect(), select); }
    void Deselect() { Select(false); }
    bool IsSelected() const { return selected_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Hide() { SetVisible(false); }
    bool IsVisible() const { return visible_; }
    void SetDrawOnlySelected(bool only) { drawOnlySelected_ = only; }
    bool IsDrawOnlySelected() const { return drawOnlySelected_; }

    static wxCursor MakeCursor(const char* const* xpm, int hotSpotX, int hotSpotY);

protected:
    // Called last by a derived constructor, so that the added event finds the object complete.
    void AttachToOwner();

    wxRect rect_;
    PreviewChildObjectList* owner_ = nullptr;
    wxFont font_;
    bool selected_ = false;
    bool visible_ = true;
    bool drawOnlySelected_ = false;

private:
    wxDECLARE_ABSTRACT_CLASS(PreviewChildObject);
};
