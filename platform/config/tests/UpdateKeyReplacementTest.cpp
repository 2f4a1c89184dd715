// The update key is read by every start while the checker may be writing it: it is replaced by a
// rename over the old one, so that a reader finds the old key or the new, never none.
#include "platform/config/UpdateKey.h"
#include "platform/testing/PrivateHome.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

std::string ReadAll(int descriptor)
{
    std::string text;
    std::array<char, 256> buffer;
    for (ssize_t got; (got = pread(descriptor, buffer.data(), buffer.size(), off_t(text.size()))) > 0;)
        text.append(buffer.data(), size_t(got));
    return text;
}

// What happened to a name in the folder, as inotify tells it.
struct NameEvent
{
    uint32_t mask;
    std::string name;
};

std::vector<NameEvent> Events(int watch)
{
    std::vector<NameEvent> events;
    alignas(inotify_event) std::array<char, 8192> buffer;
    for (ssize_t got; (got = read(watch, buffer.data(), buffer.size())) > 0;)
        for (ssize_t at = 0; at < got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            events.push_back({event->mask, event->len > 0 ? std::string(event->name) : std::string()});
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    return events;
}

TEST(UpdateKeyReplacement, TheOldKeyStaysWholeUntilTheNewOneIsRenamedOverIt)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    ASSERT_TRUE(WriteUpdateKey(0, "https://example.org/old"));
    const int old = open(UpdateKeyPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    const std::string oldText = ReadAll(old);
    ASSERT_NE(oldText.find("example.org/old"), std::string::npos);

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, fs::path(UpdateKeyPath()).parent_path().c_str(),
                                IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY),
              0);
    ASSERT_TRUE(WriteUpdateKey(1, "https://example.org/new"));

    const std::string key = fs::path(UpdateKeyPath()).filename();
    bool renamedOver = false;
    for (const NameEvent& event : Events(watch))
    {
        if (event.name != key)
            continue;
        EXPECT_EQ(event.mask & (IN_DELETE | IN_MOVED_FROM), 0u) << "the key was gone for a moment";
        EXPECT_EQ(event.mask & (IN_MODIFY | IN_CLOSE_WRITE), 0u) << "the key was written in place";
        renamedOver = renamedOver || (event.mask & IN_MOVED_TO) != 0;
    }
    EXPECT_TRUE(renamedOver);
    EXPECT_EQ(ReadAll(old), oldText) << "a reader of the old key reads it whole";
    EXPECT_EQ(ReadUpdateAvailable(false), 1);
    EXPECT_EQ(ReadUpdateLocation(), "https://example.org/new");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(UpdateKeyPath()).parent_path()), {}), 1)
        << "nothing is left beside the key";
    close(watch);
    close(old);
}
} // namespace
