#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A subscriber's hold on a publisher: it hears until it is destroyed or ended, whichever comes
// first. A publisher that goes first leaves it harmless.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    ~Subscription() { End(); }
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            End();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void End()
    {
        if (auto end = std::exchange(end_, {}))
            end();
    }

private:
    std::function<void()> end_;
};

// One kind of message, told to every subscriber in the order they subscribed. GUI thread only.
// A subscriber may end its own or another's subscription while a message is being told: one
// ended before its turn is not told.
template <typename Message> class Publisher
{
public:
    using Handler = std::function<void(const Message&)>;

    Publisher() = default;
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        auto entry = std::make_shared<Handler>(std::move(handler));
        entries_->push_back(entry);
        return Subscription(
            [entries = std::weak_ptr<Entries>(entries_), key = entry.get()]
            {
                if (const std::shared_ptr<Entries> list = entries.lock())
                    std::erase_if(*list,
                                  [key](const std::shared_ptr<Handler>& kept) { return kept.get() == key; });
            });
    }

    void Publish(const Message& message) const
    {
        // Subscribers may change the list while they hear, or even end the publisher: each is
        // looked for again before its turn, in a list kept alive here.
        const std::shared_ptr<Entries> entries = entries_;
        const Entries snapshot = *entries;
        for (const std::shared_ptr<Handler>& entry : snapshot)
            if (std::find(entries->begin(), entries->end(), entry) != entries->end())
                (*entry)(message);
    }

private:
    using Entries = std::vector<std::shared_ptr<Handler>>;

    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};
