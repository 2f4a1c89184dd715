#pragma once

#include "preview/PreviewChildObject.h"

// An on-image object that draws nothing, takes no pointer and ignores the mouse; tests override
// what they watch, and attach their objects to the owner at the end of their own constructors.
class StubChildObject : public PreviewChildObject
{
public:
    StubChildObject(PreviewChildObjectList* owner, const wxRect& bounds)
        : PreviewChildObject(owner, bounds, wxFont())
    {
    }

    void Draw(wxDC&, const wxRect&, const PreviewViewInfo&, bool, bool, bool) override {}
    bool HitTest(const wxPoint&, const PreviewViewInfo&, bool) override { return false; }
    void OnLeftDown(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnRightDown(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnLeftUp(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnEnter(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnLeave(const wxPoint&, const PreviewViewInfo&, wxWindow*) override {}
    void OnHover(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnDrag(const wxPoint&, const PreviewViewInfo&, wxWindow*) override {}
    bool IsInView(const PreviewViewInfo&) override { return true; }
    wxRect GetRect() override { return wxRect(); }
    wxPoint GetPosition() override { return wxPoint(); }
    void SetPosition(const wxPoint&) override {}
    PreviewChildObject* Clone() override { return nullptr; }
};
