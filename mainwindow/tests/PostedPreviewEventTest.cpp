#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "mainwindow/PostedPreviewEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/tests/StubChildObject.h"

namespace
{
// Posts every event of the list to the handler, as the window's listener does, and records what
// the handler finds when the queue runs.
class Poster : public PreviewUpdateListener, public wxEvtHandler
{
public:
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override
    {
        if (event->GetType() == PreviewChildEventType::Removed)
            return;
        AddPendingEvent(
            PostedPreviewCommand(std::make_shared<PostedPreviewEvent>(source, *event, child, *rect)));
    }
    bool ProcessEvent(wxEvent& event) override
    {
        const PostedPreviewEvent* record = PostedPreviewCommand::RecordOf(event);
        if (!record)
            return false;
        PreviewChildObject* child = record->GetChild();
        if (child)
            selected += child->IsSelected(); // a deleted child would be read here
        handled.push_back({static_cast<int>(record->GetEvent().GetType()), child});
        return true;
    }

    std::vector<std::pair<int, PreviewChildObject*>> handled;
    int selected = 0;
};

// Queueing needs an application object; a console one will do.
class PostedPreviewEventTest : public ::testing::Test
{
protected:
    wxInitializer application;
};

TEST_F(PostedPreviewEventTest, ChildDeletedBeforeTheQueueRunsIsNotUsed)
{
    ASSERT_TRUE(application.IsOk());
    PreviewChildObjectList list(0, "qor::Pinx");
    Poster poster;
    list.AddListener(&poster);
    auto* kept = new StubChildObject(nullptr, wxRect());
    auto* deleted = new StubChildObject(nullptr, wxRect());
    list.Add(kept);
    list.Add(deleted);
    list.NotifyUpdate(kept, nullptr, true, false, 0);
    list.NotifyValue(deleted, "size", 0.5, 0);
    delete deleted; // leaves the list before the posted events are handled

    wxAppConsole::GetInstance()->ProcessPendingEvents();
    ASSERT_EQ(poster.handled.size(), 4u); // two added, the update, the value
    EXPECT_EQ(poster.handled[2], std::make_pair(1, static_cast<PreviewChildObject*>(kept)));
    EXPECT_EQ(poster.handled[3], std::make_pair(8, static_cast<PreviewChildObject*>(nullptr)));
    list.RemoveListener(&poster);
}

TEST_F(PostedPreviewEventTest, RecordsOfAnUnhandledQueueAreFreed)
{
    PreviewChildObjectList list(0, "qor::Pinx");
    std::weak_ptr<PostedPreviewEvent> watched;
    {
        wxEvtHandler handler;
        auto record = std::make_shared<PostedPreviewEvent>(&list, PreviewChildEventUpdateVal("hue", 3.0),
                                                           nullptr, wxRect(1, 2, 3, 4));
        watched = record;
        handler.AddPendingEvent(PostedPreviewCommand(std::move(record)));
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());

    // The copy keeps its class and its fields.
    PostedPreviewEvent record(&list, PreviewChildEventUpdateVal("hue", 3.0), nullptr, wxRect(1, 2, 3, 4));
    const auto* value = dynamic_cast<const PreviewChildEventUpdateVal*>(&record.GetEvent());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetName(), "hue");
    EXPECT_EQ(value->GetNewValue(), 3.0);
    EXPECT_EQ(record.GetRect(), wxRect(1, 2, 3, 4));
    wxCommandEvent other(wxEVT_COMMAND_ENTER, ControlPointEventId);
    EXPECT_EQ(PostedPreviewCommand::RecordOf(other), nullptr);
}
} // namespace
