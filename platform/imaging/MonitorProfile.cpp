/*
 * Looks up the monitor's ICC profile and falls back to sRGB when none can be used.
 * ReadRootWindowProfile fetches the raw property bytes from the X root window. It returns nothing
 * when built without X11, or when there is no display, atom or complete 8-bit property.
 * IsUsableProfile then checks that Little CMS can parse those bytes.
 */
#include "platform/imaging/MonitorProfile.h"

#include <lcms2.h>

#ifdef LUMORA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <string>

namespace imaging
{

namespace
{
// Profiles are a few kilobytes; a property far larger than any real one is not read.
constexpr long kMaxProfileBytes = 16L << 20;

bool IsUsableProfile(const std::vector<uint8_t>& bytes)
{
    // The profile is opened only as a test and is closed at once. kMaxProfileBytes keeps the size
    // within the 32-bit count.
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (profile == nullptr)
        return false;
    cmsCloseProfile(profile);
    return true;
}

#ifdef LUMORA_HAVE_X11
std::vector<uint8_t> ReadRootWindowProfile(int screen)
{
    std::vector<uint8_t> bytes;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return bytes;
    const std::string name = screen == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(screen);
    // With only_if_exists set to True, a name never interned yields None and creates no atom on
    // the display.
    const Atom atom = XInternAtom(display, name.c_str(), True);
    if (atom != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so kMaxProfileBytes / 4 asks for at most 16 MiB.
        const int status =
            XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, kMaxProfileBytes / 4, False,
                               AnyPropertyType, &type, &format, &count, &remaining, &data);
        // A nonzero remaining count means the property was longer than the request, and it is
        // dropped rather than truncated. Format 8 makes count a byte count.
        if (status == Success && data != nullptr && format == 8 && remaining == 0)
            bytes.assign(data, data + count);
        if (data != nullptr)
            XFree(data);
    }
    XCloseDisplay(display);
    return bytes;
}
#else
std::vector<uint8_t> ReadRootWindowProfile(int)
{
    return {};
}
#endif
} // namespace

ColourContext ReadMonitorProfile(int screen)
{
    std::vector<uint8_t> bytes = ReadRootWindowProfile(screen);
    if (bytes.empty() || !IsUsableProfile(bytes))
        return ColourContext::SRGB();
    return ColourContext(std::move(bytes));
}

} // namespace imaging
