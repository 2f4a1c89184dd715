/*
 * Works out the rectangle a frame reopens at. The stored geometry read from the configuration is
 * rescaled to the current primary display, clamped into its work area and fitted onto the union of
 * all monitors. A centred default rectangle is used whenever values are missing or cannot be
 * fitted. Rect64 keeps sums of stored 32-bit values from overflowing until ToRect narrows them.
 */
#include "widgets/windows/FrameGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/region.h>

namespace
{

// Only a whole decimal integer in the 32-bit range passes, with surrounding blanks allowed; empty
// text, trailing text or an out-of-range value reads as missing.
std::optional<long long> ReadLong(wxConfigBase& config, const wxString& key)
{
    wxString text;
    if (!config.Read(key, &text))
        return std::nullopt;
    const std::string digits = text.Strip(wxString::both).ToStdString();
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

struct Rect64
{
    long long x, y, width, height;
};

wxRect ToRect(const Rect64& r)
{
    return wxRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                  static_cast<int>(r.height));
}

// Only when both are at most 1 are the sizes fractions of the primary display, so 0.5 of 1920
// gives 960; otherwise they are pixels. Each is capped at the display, raised to the minimum and
// centred.
Rect64 DefaultRect(const DisplayLayout& layout, const wxSize& minimum, double a, double b)
{
    const double displayWidth = layout.primary.x, displayHeight = layout.primary.y;
    if (a <= 1 && b <= 1)
    {
        a *= displayWidth;
        b *= displayHeight;
    }
    // NaN counts as 0.
    const auto limit = [](double value, double top) { return value > 0 ? std::min(value, top) : 0.0; };
    Rect64 r{0, 0, static_cast<long long>(limit(a, displayWidth)),
             static_cast<long long>(limit(b, displayHeight))};
    r.width = std::max<long long>(r.width, minimum.x);
    r.height = std::max<long long>(r.height, minimum.y);
    r.x = (layout.primary.x - r.width) / 2;
    r.y = (layout.primary.y - r.height) / 2;
    return r;
}

// The part of `rect` off the desktop, as its bounding box; empty when it lies wholly on it.
wxRect OffDesktop(const wxRect& rect, const wxRegion& desktop)
{
    wxRegion off(rect);
    off.Subtract(desktop);
    return off.IsEmpty() ? wxRect() : off.GetBox();
}

// Moves or shortens the rectangle vertically so that it lies on the desktop; false when it cannot.
bool FitOnDesktop(Rect64& r, const wxRegion& desktop, int minimumHeight)
{
    // Only two overhangs are fixed: off at the top alone, by moving the rectangle down past it, or
    // off at the bottom alone, by moving it up. A side overhang spans the full height and fails.
    const wxRect off = OffDesktop(ToRect(r), desktop);
    if (off.IsEmpty())
        return true;
    const long long offBottom = off.y + off.height, bottom = r.y + r.height;
    if (off.y == r.y && offBottom < bottom)
    {
        Rect64 moved = r;
        moved.y = offBottom;
        const wxRect stillOff = OffDesktop(ToRect(moved), desktop);
        if (stillOff.IsEmpty())
        {
            r = moved;
            return true;
        }
        // E.g. an 800-high rectangle at y -50 on a desktop from 0 to 700 moves to 0, still
        // overhangs by 100, and is cut to 700 high if the minimum allows.
        if (r.height - stillOff.height >= minimumHeight)
        {
            r.y = moved.y;
            r.height -= stillOff.height;
            return true;
        }
    }
    else if (off.y > r.y && offBottom == bottom)
    {
        Rect64 moved = r;
        moved.y = off.y - r.height;
        const wxRect stillOff = OffDesktop(ToRect(moved), desktop);
        if (stillOff.IsEmpty())
        {
            r = moved;
            return true;
        }
        if (r.height - stillOff.height >= minimumHeight)
        {
            // Here the still-off part is at the top, so the cut comes off the top and the bottom
            // stays where the desktop ended.
            r.y = stillOff.y + stillOff.height;
            r.height -= stillOff.height;
            return true;
        }
    }
    return false;
}

} // namespace

wxRect RestoreGeometryRect(const StoredGeometry& stored, const DisplayLayout& layout, const wxSize& minimum,
                           double defaultWidth, double defaultHeight)
{
    const long long displayWidth = layout.primary.x, displayHeight = layout.primary.y;
    Rect64 r;
    // All four must be present; otherwise the default rectangle is used.
    if (stored.x && stored.y && stored.width && stored.height)
    {
        r = {*stored.x, *stored.y, *stored.width, *stored.height};
        // Rescaled for a primary display of another size; a stored size of zero or less tells nothing.
        if (stored.displayWidth && stored.displayHeight && *stored.displayWidth > 0 &&
            *stored.displayHeight > 0 &&
            (*stored.displayWidth != displayWidth || *stored.displayHeight != displayHeight))
        {
            const long long sw = *stored.displayWidth, sh = *stored.displayHeight;
            const double g = double(displayWidth) / sw, h = double(displayHeight) / sh;
            double scale = 1;
            // Scaled only when the stored display is larger in both directions, by the larger
            // ratio, or smaller in both, by the smaller. For example, 3840x2160 stored and
            // 1920x1200 now give 0.5 and 0.556, so the scale is 0.556. A mixed change keeps the
            // stored pixels.
            if (sw >= displayWidth && sh >= displayHeight)
                scale = std::max(g, h);
            else if (sw <= displayWidth && sh <= displayHeight)
                scale = std::min(g, h);
            if (scale != 1)
            {
                r.x = static_cast<long long>(r.x * scale);
                r.y = static_cast<long long>(r.y * scale);
                r.width = static_cast<long long>(r.width * scale);
                r.height = static_cast<long long>(r.height * scale);
            }
        }
        // At least the minimum and at least 1, so a zero or negative stored size never reaches the
        // window.
        r.width = std::max<long long>({r.width, minimum.x, 1});
        r.height = std::max<long long>({r.height, minimum.y, 1});
        const wxRect& work = layout.workArea;
        const bool inside = r.x >= work.x && r.y >= work.y && r.x + r.width <= work.x + work.width &&
                            r.y + r.height <= work.y + work.height;
        // The rectangle is capped to the display size, then pushed in from the left and top and
        // pulled back from the right and bottom. One wider or taller than the work area ends up
        // past the work area's left or top edge.
        if (!inside)
        {
            r.width = std::min(r.width, displayWidth);
            r.height = std::min(r.height, displayHeight);
            r.x = std::max<long long>(r.x, work.x);
            if (r.x + r.width > work.x + work.width)
                r.x = work.x + work.width - r.width;
            r.y = std::max<long long>(r.y, work.y);
            if (r.y + r.height > work.y + work.height)
                r.y = work.y + work.height - r.height;
        }
    }
    else
        r = DefaultRect(layout, minimum, defaultWidth, defaultHeight);

    // The union of all monitors keeps a rectangle that lies on a secondary monitor; one that
    // cannot be fitted there falls back to the default.
    wxRegion desktop;
    for (const wxRect& monitor : layout.monitors)
        desktop.Union(monitor);
    if (!FitOnDesktop(r, desktop, minimum.y))
        r = DefaultRect(layout, minimum, defaultWidth, defaultHeight);
    return ToRect(r);
}

StoredGeometry ReadStoredGeometry(wxConfigBase& config, const wxString& prefix)
{
    StoredGeometry stored;
    stored.x = ReadLong(config, prefix + "DialogX");
    stored.y = ReadLong(config, prefix + "DialogY");
    stored.displayWidth = ReadLong(config, prefix + "DisplayWidth");
    stored.displayHeight = ReadLong(config, prefix + "DisplayHeight");
    bool state = false;
    // A true DialogState selects the DialogOWidth and DialogOHeight pair; an unreadable state
    // counts as false.
    if (config.Read(prefix + "DialogState", &state) && state)
    {
        stored.width = ReadLong(config, prefix + "DialogOWidth");
        stored.height = ReadLong(config, prefix + "DialogOHeight");
    }
    else
    {
        stored.width = ReadLong(config, prefix + "DialogWidth");
        stored.height = ReadLong(config, prefix + "DialogHeight");
    }
    return stored;
}

DisplayLayout CurrentDisplayLayout()
{
    DisplayLayout layout;
    // A default-constructed wxDisplay is the primary one; its client area, less reserved panels,
    // is the work area.
    const wxDisplay primary;
    layout.primary = primary.GetGeometry().GetSize();
    layout.workArea = primary.GetClientArea();
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        layout.monitors.push_back(wxDisplay(i).GetGeometry());
    return layout;
}
