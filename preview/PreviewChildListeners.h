#pragma once

#include "preview/PreviewUpdateListener.h"

#include <vector>
#include <wx/gdicmn.h>

class PreviewChildObject;
class PreviewChildObjectList;

// An object and a point, as the main window keeps them in its position lists.
class PreviewChildPosition
{
public:
    PreviewChildPosition(PreviewChildObject* child, const wxPoint& position)
        : child_(child), position_(position)
    {
    }
    PreviewChildObject* GetChild() const { return child_; }
    wxPoint GetPosition() const { return position_; }

private:
    PreviewChildObject* child_;
    wxPoint position_;
};

// Listens to several lists (not owned; null entries are skipped) for as long as it lives.
class PreviewChildListListener : public PreviewUpdateListener
{
public:
    PreviewChildListListener(PreviewChildObjectList** lists, unsigned count);
    ~PreviewChildListListener() override;
    PreviewChildListListener(const PreviewChildListListener&) = delete;
    PreviewChildListListener& operator=(const PreviewChildListListener&) = delete;

protected:
    std::vector<PreviewChildObjectList*> lists_;
};

// A selection by click (a rectangle given) deselects every other object of the lists; selections
// made by program add to the selection.
class PreviewChildSelectListener : public PreviewChildListListener
{
public:
    using PreviewChildListListener::PreviewChildListListener;
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
};

// A value changed on one object is set on every other selected object of the lists.
class PreviewChildValueListener : public PreviewChildListListener
{
public:
    using PreviewChildListListener::PreviewChildListListener;
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
};
