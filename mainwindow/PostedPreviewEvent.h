#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "preview/PreviewChildEvent.h"

class PreviewChildObject;
class PreviewChildObjectList;

inline constexpr int ControlPointEventId = 1020;

// A control-point list event kept for later: the list's listener posts it so that the store is
// written only after the preview's mouse handling has returned. The child may be deleted before
// the record is handled, so it is reached only while its list still holds it.
class PostedPreviewEvent
{
public:
    PostedPreviewEvent(PreviewChildObjectList* source, const PreviewChildEvent& event,
                       PreviewChildObject* child, const wxRect& rect);

    PreviewChildObjectList* GetSource() const { return source_; }
    const PreviewChildEvent& GetEvent() const { return *event_; }
    const wxRect& GetRect() const { return rect_; }
    // Null once the child has left its list (and may be gone).
    PreviewChildObject* GetChild() const;

private:
    PreviewChildObjectList* source_;
    std::unique_ptr<PreviewChildEvent> event_;
    PreviewChildObject* child_;
    wxRect rect_;
};

// The command that carries the record. The record is shared by the copies the toolkit makes
// while queueing, so it is freed with the last of them, also when the queue is dropped unhandled.
class PostedPreviewCommand : public wxCommandEvent
{
public:
    explicit PostedPreviewCommand(std::shared_ptr<PostedPreviewEvent> record);
    wxEvent* Clone() const override { return new PostedPreviewCommand(*this); }

    const std::shared_ptr<PostedPreviewEvent>& GetRecord() const { return record_; }
    // The record of a control-point command, or null for any other event.
    static PostedPreviewEvent* RecordOf(const wxEvent& event);

private:
    std::shared_ptr<PostedPreviewEvent> record_;
};
