#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ParamObject.h"

namespace ParamObjects
{
// The common frame of the classes that hold a value with a one-level backup: the value, its
// backup and `backupValid`, copies, and notification with the type code as the control type.
template <class Derived, class Value, std::int32_t Code, class Base = ParamObject>
class ValueParam : public Base
{
public:
    static constexpr std::int32_t TypeCode = Code;

    int GetType() const override { return Code; }
    const Value& GetValue() const { return value; }

    // Every value is taken as it is; a class that checks or converts one declares its own.
    int SetValue(const Value& newValue)
    {
        value = newValue;
        return ResultOk;
    }

    Derived* CloneValue() const { return new Derived(value); }

    void SaveBackup() override
    {
        backup = value;
        backupValid = true;
    }

    void RestoreBackup() override
    {
        if (!backupValid)
            return;
        value = backup;
        backupValid = false;
    }

    ParamObject* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override
    {
        if (control != nullptr)
            control->SetValue(key, Code, &value);
    }

    // The block reader's check of a record value, for the classes of a fixed value size.
    static bool RecordValueFits(RecordValue value) { return value.size() == Derived::RecordValueBytes; }

protected:
    explicit ValueParam(const Value& initial) : value(initial), backup() {}

    // Equality of the classes that have one: control link, type, value, backup and validity.
    bool EqualsWholly(const ParamObject& other) const
    {
        if (!this->HasSameControlLink(other) || other.GetType() != Code)
            return false;
        const auto& same = static_cast<const Derived&>(other);
        return value == same.value && backup == same.backup && backupValid == same.backupValid;
    }

    // After a text was taken: the whole value with an empty key.
    void NotifyFromText(bool notify) const { NotifyControl(wxString(), this->ControlToTell(notify)); }

    Value value;
    Value backup;
    bool backupValid = false;
};
} // namespace ParamObjects
