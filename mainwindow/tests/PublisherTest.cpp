/*
 * Tests a typed publish-subscribe channel: Subscribe takes a callback and returns a Subscription,
 * and whether that callback still hears Publish depends on the Subscription being alive, not ended
 * and not moved from. The tests check delivery in subscription order, that destroying, ending or
 * moving a subscription takes its callback off once, that subscriptions outliving their publisher
 * can still be ended and moved, and what a callback sees when it ends a subscription or destroys
 * the publisher during Publish.
 */
#include "mainwindow/Publisher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
struct Said
{
    int value = 0;
};

using Heard = std::vector<std::string>;

// The callback holds heard by reference and name by value, so heard must outlive the subscription;
// publishing {2} to name "a" appends "a2".
Subscription Listen(Publisher<Said>& publisher, Heard& heard, const std::string& name)
{
    return publisher.Subscribe([&heard, name](const Said& said)
                               { heard.push_back(name + std::to_string(said.value)); });
}
} // namespace

TEST(PublisherTest, TellsEverySubscriberInTheOrderTheySubscribed)
{
    Publisher<Said> publisher;
    Heard heard;
    const Subscription first = Listen(publisher, heard, "a");
    const Subscription second = Listen(publisher, heard, "b");
    publisher.Publish({1});
    publisher.Publish({2});
    EXPECT_EQ(heard, (Heard{"a1", "b1", "a2", "b2"}));
}

TEST(PublisherTest, ASubscriptionThatGoesOrEndsStopsHearing)
{
    Publisher<Said> publisher;
    Heard heard;
    std::optional<Subscription> gone = Listen(publisher, heard, "a");
    Subscription ended = Listen(publisher, heard, "b");
    const Subscription kept = Listen(publisher, heard, "c");
    gone.reset();
    ended.End();
    // Ending an already ended subscription is expected to do nothing.
    ended.End();
    publisher.Publish({1});
    EXPECT_EQ(heard, (Heard{"c1"}));
}

TEST(PublisherTest, AMovedSubscriptionKeepsHearingOnce)
{
    Publisher<Said> publisher;
    Heard heard;
    Subscription first = Listen(publisher, heard, "a");
    Subscription moved = std::move(first);
    // Ending the moved-from object must not take off the callback that moved now holds.
    first.End();
    publisher.Publish({1});
    Subscription replaced = Listen(publisher, heard, "b");
    // Assigning over replaced drops its own callback "b", so the second publish is heard only as
    // "a2".
    replaced = std::move(moved);
    publisher.Publish({2});
    EXPECT_EQ(heard, (Heard{"a1", "a2"}));
}

TEST(PublisherTest, APublisherThatGoesFirstLeavesItsSubscriptionsHarmless)
{
    Heard heard;
    auto publisher = std::make_unique<Publisher<Said>>();
    Subscription subscription = Listen(*publisher, heard, "a");
    publisher.reset();
    subscription.End();
    Subscription other = std::move(subscription);
    EXPECT_TRUE(heard.empty());
}

// A subscriber may end another's subscription, or the publisher itself, while it hears.
TEST(PublisherTest, ChangesMadeWhileHearingTakeEffectAtOnce)
{
    auto publisher = std::make_unique<Publisher<Said>>();
    Heard heard;
    std::optional<Subscription> later;
    const Subscription first = publisher->Subscribe(
        [&](const Said& said)
        {
            heard.push_back("a" + std::to_string(said.value));
            // Subscriber b comes after a, so destroying it here means it never hears 1.
            later.reset();
        });
    later = Listen(*publisher, heard, "b");
    publisher->Publish({1});
    EXPECT_EQ(heard, (Heard{"a1"}));

    // This callback destroys the publisher mid-publish; the expected "c2" requires c, subscribed
    // after it, still to hear that same round.
    const Subscription ending = publisher->Subscribe([&](const Said&) { publisher.reset(); });
    const Subscription after = Listen(*publisher, heard, "c");
    publisher->Publish({2});
    EXPECT_EQ(heard, (Heard{"a1", "a2", "c2"}));
}
