#pragma once

#include <cstdint>
#include <wx/object.h>
#include <wx/string.h>

// What an object list reports to its listeners. Types: 1 update, 2 interaction ended, 3 added,
// 4 removed, 5 selected, 6 activated, 7 deselected, 8 value changed, 9 geometry edited with
// Control, 10 without Control or edit ended, 11 moved or a value slider dragged (the Control flag
// only on the slider, where it asks for the value's mask), 12 value drag begins, 13 expanded state
// toggled, 14 group marker clicked.
class PreviewChildEvent : public wxObject
{
public:
    static constexpr int ControlModifier = 4;

    explicit PreviewChildEvent(int type = 0, int flags = 0, int value = 0)
        : m_flags(flags), m_value(value), m_type(type)
    {
    }

    // Listeners that keep an event take a copy: the list deletes its own after the last listener.
    virtual PreviewChildEvent* Clone() const { return new PreviewChildEvent(*this); }

    int GetType() const { return m_type; }
    int GetFlags() const { return m_flags; }
    bool HasModifier() const { return (m_flags & ControlModifier) != 0; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

protected:
    int32_t m_flags;
    int32_t m_value;
    int32_t m_type;

private:
    wxDECLARE_DYNAMIC_CLASS(PreviewChildEvent);
};

// Type 1. Modified: the geometry or a value changed during a drag, not only the appearance.
class PreviewChildEventUpdate : public PreviewChildEvent
{
public:
    explicit PreviewChildEventUpdate(bool modified = false, int flags = 0)
        : PreviewChildEvent(1, flags), m_modified(modified)
    {
    }
    PreviewChildEvent* Clone() const override { return new PreviewChildEventUpdate(*this); }
    bool IsModified() const { return m_modified; }

private:
    bool m_modified;

    wxDECLARE_DYNAMIC_CLASS(PreviewChildEventUpdate);
};

// Type 8: a named value and its new value.
class PreviewChildEventUpdateVal : public PreviewChildEvent
{
public:
    explicit PreviewChildEventUpdateVal(const wxString& name = wxString(), double value = 0.0, int flags = 0)
        : PreviewChildEvent(8, flags), m_newValue(value), m_name(name)
    {
    }
    PreviewChildEvent* Clone() const override { return new PreviewChildEventUpdateVal(*this); }
    wxString GetName() const { return m_name; }
    double GetNewValue() const { return m_newValue; }

private:
    double m_newValue;
    wxString m_name;

    wxDECLARE_DYNAMIC_CLASS(PreviewChildEventUpdateVal);
};
