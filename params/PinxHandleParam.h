#pragma once

#include "params/ParamObject.h"
#include "params/PinxHandleWords.h"

namespace ParamObjects
{
// One control point (type code 21). Its record, text, backup and equality follow the handle's
// own type word. The backup has no validity flag: every restore copies it back.
class PinxHandleParam final : public ParamObject
{
public:
    static constexpr std::int32_t TypeCode = 21;

    explicit PinxHandleParam(const PinxHandle& initial = PinxHandle{}) : value(initial), backup{} {}
    explicit PinxHandleParam(const ParameterRecord& record) : value{}, backup{} { Deserialize(record); }

    PinxHandle* GetValue() { return &value; }
    const PinxHandle* GetValue() const { return &value; }
    void GetValueCopy(PinxHandle* target) const { *target = value; }
    int SetValue(const PinxHandle* newValue)
    {
        value = *newValue;
        return ResultOk;
    }

    int GetType() const override { return TypeCode; }
    int SetFromText(const wxString& text, bool notify) override;
    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override;
    void SaveBackup() override { CopyPinxHandleFields(value, backup); }
    void RestoreBackup() override { CopyPinxHandleFields(backup, value); }
    ParamObject* Clone() const override { return new PinxHandleParam(*this); }
    bool IsEqual(const ParamObject& other) const override;

    // A record value holds type, effect active and exactly the words that its type carries.
    static bool RecordValueFits(RecordValue value);

private:
    std::size_t RecordValueSize() const override { return PinxRecordValueSize(value.type); }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;

    PinxHandle value;
    PinxHandle backup;
};
} // namespace ParamObjects
