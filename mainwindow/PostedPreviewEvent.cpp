#include "mainwindow/PostedPreviewEvent.h"

#include "preview/PreviewChildObjectList.h"

PostedPreviewEvent::PostedPreviewEvent(PreviewChildObjectList* source, const PreviewChildEvent& event,
                                       PreviewChildObject* child, const wxRect& rect)
    : source(source), event(event.Clone()), child(child), rect(rect)
{
}

PreviewChildObject* PostedPreviewEvent::GetChild() const
{
    if (!child || !source)
        return nullptr;
    source->Lock();
    const bool held = source->Contains(child);
    source->Unlock();
    return held ? child : nullptr;
}

PostedPreviewCommand::PostedPreviewCommand(std::shared_ptr<PostedPreviewEvent> record)
    : wxCommandEvent(wxEVT_COMMAND_ENTER, ControlPointEventId), record(std::move(record))
{
}

PostedPreviewEvent* PostedPreviewCommand::RecordOf(const wxEvent& event)
{
    const auto* command = dynamic_cast<const PostedPreviewCommand*>(&event);
    return command ? command->record.get() : nullptr;
}
