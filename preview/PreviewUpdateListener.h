#pragma once

class PreviewChildEvent;
class PreviewChildObject;
class PreviewChildObjectList;
class wxRect;

// Everything that listens to object lists. Every pointer is valid only during the call; rect is
// empty (all zero) where the event gives none.
class PreviewUpdateListener
{
public:
    virtual ~PreviewUpdateListener() = default;
    virtual void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event,
                                 PreviewChildObject* child, wxRect* rect) = 0;
};
