#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <wx/string.h>

class DynamicControlInterface;

// The one record that a control and every parameter attached to it share. The control clears
// `control` when it dies, so a parameter that outlives its control notifies nobody.
struct ControlHandleRecord
{
    DynamicControlInterface* control = nullptr;
};

using ControlHandle = boost::shared_ptr<ControlHandleRecord>;

// Type codes of the values passed through DynamicControlInterface; each names the layout that
// the value pointer addresses.
namespace ControlValueType
{
inline constexpr std::int32_t Int = 1;           // int32
inline constexpr std::int32_t Bool = 2;          // bool, one byte
inline constexpr std::int32_t Double = 3;        // double
inline constexpr std::int32_t Point = 4;         // wxPoint
inline constexpr std::int32_t Size = 5;          // wxSize
inline constexpr std::int32_t Rect = 6;          // wxRect
inline constexpr std::int32_t Colour = 7;        // wxColour
inline constexpr std::int32_t Utf8Text = 8;      // zero-terminated UTF-8, valid during the call only
inline constexpr std::int32_t StringList = 10;   // wxArrayString
inline constexpr std::int32_t Histogram = 12;    // HistogramValue
inline constexpr std::int32_t CurveTable = 13;   // LookupTable
inline constexpr std::int32_t ColourRecord = 20; // ColourValue
inline constexpr std::int32_t ControlPoint = 21; // PinxHandle
inline constexpr std::int32_t TextPointers = 22; // TextPointerList
} // namespace ControlValueType

// Colour models of ColourValue::model.
namespace ColourModel
{
inline constexpr std::int32_t Rgb = 0;
inline constexpr std::int32_t Cmyk = 1;
inline constexpr std::int32_t Grey = 2;
inline constexpr std::int32_t Lab = 3;
} // namespace ColourModel

// A display colour together with its components in a colour model (type code 20).
struct ColourValue
{
    std::int16_t rgb[4];        // red, green, blue 0..255, spare
    std::int16_t components[4]; // unused components are 0
    std::int32_t model;
};
static_assert(sizeof(ColourValue) == 20, "ColourValue is a 20-byte record");

// A list of texts that windows send to the control-point list (type code 22).
struct TextPointerList
{
    std::int32_t capacity;
    std::int32_t count;
    wxString** items;
};

// The second base of every value control: values reach a control through it without the caller
// knowing the control's class. Controls report user edits the other way, as command events.
//
// Keys: a control ignores the key, compares it whole with command words, or uses the part after
// its last "." (a key without "." whole). A type code that a control does not handle is ignored by SetValue
// and answered false by GetValue, which then writes nothing.
//
// Enable has the toolkit window's signature on purpose: a window control overrides both with one
// function, so the two meanings cannot drift apart.
class DynamicControlInterface
{
public:
    DynamicControlInterface() = default;
    DynamicControlInterface(const DynamicControlInterface&) = delete;
    DynamicControlInterface& operator=(const DynamicControlInterface&) = delete;

    virtual ~DynamicControlInterface()
    {
        if (handle_)
            handle_->control = nullptr;
    }

    virtual void SetValue(const wxString& key, std::int32_t type, const void* value) = 0;
    virtual bool GetValue(const wxString& key, std::int32_t type, void* value) = 0;
    virtual bool Enable(bool enable) = 0;

    // The same record on every call, made on the first.
    ControlHandle GetControlHandle()
    {
        if (!handle_)
            handle_ = boost::shared_ptr<ControlHandleRecord>(new ControlHandleRecord{this});
        return handle_;
    }

    // Takes over a holder kept elsewhere (by undo entries of a control that is gone), so that it
    // names this control from now on. A control that handed out a holder of its own keeps it.
    void AdoptControlHandle(const ControlHandle& holder)
    {
        if (!holder || handle_)
            return;
        handle_ = holder;
        handle_->control = this;
    }

private:
    ControlHandle handle_;
};
