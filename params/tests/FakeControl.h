/*
 * Stands in for a dynamic control in tests by listening only. Each SetValue call becomes a Call
 * holding the key as UTF-8, the type code, and the value decoded by that code into a list of
 * numbers or a text, and it is appended to calls in arrival order. Tests compare calls with
 * expected lists through the defaulted equality, so both the order of the calls and the order of
 * the numbers inside each Call matter. GetValue always reports failure and Enable always succeeds,
 * so nothing is ever read back from the fake.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "engine/interface/PinxHandle.h"
#include "widgets/DynamicControlInterface.h"

// A control that records every value it is told, decoded by type code into plain text or
// numbers, so that tests can compare what arrived.
class FakeControl : public DynamicControlInterface
{
public:
    // One recorded notification. Equality compares key, type, numbers and text member by member,
    // so an expected Call must list its numbers in exactly the order SetValue pushes them.
    struct Call
    {
        std::string key;
        std::int32_t type;
        std::vector<double> numbers; // the value's fields as numbers
        std::string text;            // type 8

        bool operator==(const Call&) const = default;
    };

    // The value pointer is cast to the structure its type code names and read at once, so it only
    // has to stay valid during the call. A type code not handled here still records a Call with
    // its key and type, but with empty numbers and text.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override
    {
        Call call{key.utf8_string(), type, {}, {}};
        switch (type)
        {
        case ControlValueType::Int:
            // Every 32-bit integer fits exactly in a double, so tests can compare integers with
            // plain numbers.
            call.numbers = {double(*static_cast<const std::int32_t*>(value))};
            break;
        case ControlValueType::Bool:
            call.numbers = {double(*static_cast<const bool*>(value))};
            break;
        case ControlValueType::Double:
            call.numbers = {*static_cast<const double*>(value)};
            break;
        case ControlValueType::Point:
        {
            const auto* point = static_cast<const wxPoint*>(value);
            call.numbers = {double(point->x), double(point->y)};
            break;
        }
        case ControlValueType::Size:
        {
            const auto* size = static_cast<const wxSize*>(value);
            call.numbers = {double(size->x), double(size->y)};
            break;
        }
        case ControlValueType::Rect:
        {
            const auto* rect = static_cast<const wxRect*>(value);
            call.numbers = {double(rect->x), double(rect->y), double(rect->width), double(rect->height)};
            break;
        }
        case ControlValueType::Colour:
        {
            const auto* colour = static_cast<const wxColour*>(value);
            // Only red, green and blue are kept, so alpha never takes part in a comparison.
            call.numbers = {double(colour->Red()), double(colour->Green()), double(colour->Blue())};
            break;
        }
        case ControlValueType::Utf8Text:
            // The value is copied up to its terminating zero, so it must point at a
            // zero-terminated UTF-8 string.
            call.text = static_cast<const char*>(value);
            break;
        case ControlValueType::ColourRecord:
        {
            const auto* colour = static_cast<const ColourValue*>(value);
            // The numbers are every rgb word, then every component word, then the model. For
            // example, the text "1,2,3,Gray,4" arrives as {1,2,3,0,4,0,0,0,2}: four rgb words,
            // four components, then the model.
            for (std::int16_t channel : colour->rgb)
                call.numbers.push_back(channel);
            for (std::int16_t component : colour->components)
                call.numbers.push_back(component);
            call.numbers.push_back(colour->model);
            break;
        }
        case ControlValueType::ControlPoint:
        {
            const auto* handle = static_cast<const PinxHandle*>(value);
            // Only these five fields of the handle are recorded, in this order. Colour words such
            // as hue or red are never compared.
            call.numbers = {double(handle->type), double(handle->effectActive), double(handle->x),
                            double(handle->y), double(handle->size)};
            break;
        }
        default:
            break;
        }
        // Recorded even when the type code was not decoded above.
        calls.push_back(call);
    }

    bool GetValue(const wxString&, std::int32_t, void*) override { return false; }
    bool Enable(bool) override { return true; }

    // Every SetValue call so far, oldest first. Tests check that it is empty to show the control
    // heard nothing.
    std::vector<Call> calls;
};
