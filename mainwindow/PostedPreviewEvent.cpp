/*
 * Keeps a cloned list event with its source, child and rect for later handling. The record is
 * wrapped in a command whose copies share it, and RecordOf gets it back from any event.
 */
#include "mainwindow/PostedPreviewEvent.h"

#include "preview/PreviewChildObjectList.h"

PostedPreviewEvent::PostedPreviewEvent(PreviewChildObjectList* source, const PreviewChildEvent& event,
                                       PreviewChildObject* child, const wxRect& rect)
    : source_(source), event_(event.Clone()), child_(child), rect_(rect)
{
}

PreviewChildObject* PostedPreviewEvent::GetChild() const
{
    if (!child_ || !source_)
        return nullptr;
    // Membership is tested under the list's lock. A child no longer held gives null, not a pointer
    // that may dangle.
    source_->Lock();
    const bool held = source_->Contains(child_);
    source_->Unlock();
    return held ? child_ : nullptr;
}

PostedPreviewCommand::PostedPreviewCommand(std::shared_ptr<PostedPreviewEvent> record)
    : wxCommandEvent(wxEVT_COMMAND_ENTER, ControlPointEventId), record_(std::move(record))
{
}

PostedPreviewEvent* PostedPreviewCommand::RecordOf(const wxEvent& event)
{
    const auto* command = dynamic_cast<const PostedPreviewCommand*>(&event);
    return command ? command->record_.get() : nullptr;
}
