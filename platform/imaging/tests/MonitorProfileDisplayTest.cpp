// The monitor profile as colour management tools publish it on the X root window.

#include "platform/imaging/MonitorProfile.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// Xlib defines macros (None, Bool, Status) that clash with names in other headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace imaging
{
namespace
{

// A server busy with parallel tests refuses a connection now and then.
Display* OpenDisplayWithRetries()
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

class RootWindowProperty
{
public:
    RootWindowProperty(const char* name, const std::vector<uint8_t>& bytes)
        : display_(OpenDisplayWithRetries())
    {
        if (display_ == nullptr)
            return;
        atom_ = XInternAtom(display_, name, False);
        XChangeProperty(display_, DefaultRootWindow(display_), atom_, XA_CARDINAL, 8, PropModeReplace,
                        bytes.data(), static_cast<int>(bytes.size()));
        XSync(display_, False);
    }

    ~RootWindowProperty()
    {
        if (display_ == nullptr)
            return;
        XDeleteProperty(display_, DefaultRootWindow(display_), atom_);
        XCloseDisplay(display_);
    }

    RootWindowProperty(const RootWindowProperty&) = delete;
    RootWindowProperty& operator=(const RootWindowProperty&) = delete;

    bool Set() const { return display_ != nullptr; }

private:
    Display* display_;
    Atom atom_ = None;
};

TEST(MonitorProfileOnDisplay, ReadsTheRootWindowProfileOfEachScreen)
{
    const std::vector<uint8_t> first = testing::MakeProfile(false);
    const std::vector<uint8_t> second = testing::MakeProfile(true);
    const RootWindowProperty screen0("_ICC_PROFILE", first);
    const RootWindowProperty screen1("_ICC_PROFILE_1", second);
    ASSERT_TRUE(screen0.Set()) << "no X display";
    EXPECT_EQ(ReadMonitorProfile(0).Bytes(), first);
    EXPECT_EQ(ReadMonitorProfile(1).Bytes(), second);
    EXPECT_EQ(ReadMonitorProfile(2), ColourContext::SRGB());
}

TEST(MonitorProfileOnDisplay, PropertyWithoutAProfileCountsAsSrgb)
{
    // A screen of its own, so that tests running at the same time on one server do not meet.
    const RootWindowProperty junk("_ICC_PROFILE_3", {1, 2, 3, 4, 5});
    ASSERT_TRUE(junk.Set()) << "no X display";
    EXPECT_EQ(ReadMonitorProfile(3), ColourContext::SRGB());
}

} // namespace
} // namespace imaging
