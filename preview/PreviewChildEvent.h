#pragma once

#include <cstdint>
#include <wx/object.h>
#include <wx/string.h>

#include "preview/PreviewCodes.h"

// What an object list reports to its listeners.
enum class PreviewChildEventType
{
    None = 0, // a dynamically created event; never sent
    Update = 1,
    InteractionEnded = 2,
    Added = 3,
    Removed = 4,
    Selected = 5,
    Activated = 6, // a click on an object that was already selected
    Deselected = 7,
    ValueChanged = 8,
    GeometryWithControl = 9, // geometry edited with Control held
    GeometryEdited = 10,     // without Control, or a geometry edit ended
    // Moved, or a value slider dragged: the Control flag only on the slider, where it asks for
    // the value's mask.
    Moved = 11,
    ValueDragBegins = 12,    // value: the value's index, -1 for the size
    ExpandToggled = 13,      // value: 1 expanded, 0 collapsed
    GroupMarkerClicked = 14, // value: the control point's id
};

class PreviewChildEvent : public wxObject
{
public:
    explicit PreviewChildEvent(PreviewChildEventType type = PreviewChildEventType::None, int flags = 0,
                               int value = 0)
        : flags_(flags), value_(value), type_(static_cast<int32_t>(type))
    {
    }

    // Listeners that keep an event take a copy: the list deletes its own after the last listener.
    virtual PreviewChildEvent* Clone() const { return new PreviewChildEvent(*this); }

    PreviewChildEventType GetType() const { return static_cast<PreviewChildEventType>(type_); }
    // Modifier bits (PreviewModifier); only Control is ever set.
    int GetFlags() const { return flags_; }
    bool HasModifier() const { return ::HasModifier(flags_, PreviewModifier::Control); }
    int GetValue() const { return value_; }
    void SetValue(int value) { value_ = value; }

protected:
    int32_t flags_;
    int32_t value_;
    int32_t type_;

private:
    wxDECLARE_DYNAMIC_CLASS(PreviewChildEvent);
};

// Update. Modified: the geometry or a value changed during a drag, not only the appearance.
class PreviewChildEventUpdate : public PreviewChildEvent
{
public:
    explicit PreviewChildEventUpdate(bool modified = false, int flags = 0)
        : PreviewChildEvent(PreviewChildEventType::Update, flags), modified_(modified)
    {
    }
    PreviewChildEvent* Clone() const override { return new PreviewChildEventUpdate(*this); }
    bool IsModified() const { return modified_; }

private:
    bool modified_;

    wxDECLARE_DYNAMIC_CLASS(PreviewChildEventUpdate);
};

// ValueChanged: a named value and its new value.
class PreviewChildEventUpdateVal : public PreviewChildEvent
{
public:
    explicit PreviewChildEventUpdateVal(const wxString& name = wxString(), double value = 0.0, int flags = 0)
        : PreviewChildEvent(PreviewChildEventType::ValueChanged, flags), newValue_(value), name_(name)
    {
    }
    PreviewChildEvent* Clone() const override { return new PreviewChildEventUpdateVal(*this); }
    wxString GetName() const { return name_; }
    double GetNewValue() const { return newValue_; }

private:
    double newValue_;
    wxString name_;

    wxDECLARE_DYNAMIC_CLASS(PreviewChildEventUpdateVal);
};
