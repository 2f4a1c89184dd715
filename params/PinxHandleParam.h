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

    explicit PinxHandleParam(const PinxHandle& initial = PinxHandle{}) : value_(initial), backup_{} {}
    explicit PinxHandleParam(const ParameterRecord& record) : value_{}, backup_{} { Deserialize(record); }

    PinxHandle* GetValue() { return &value_; }
    const PinxHandle* GetValue() const { return &value_; }
    void GetValueCopy(PinxHandle* target) const { *target = value_; }
    int SetValue(const PinxHandle* newValue)
    {
        value_ = *newValue;
        return ResultOk;
    }

    int GetType() const override { return TypeCode; }
    int SetFromText(const wxString& text, bool notify) override;
    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override;
    void SaveBackup() override { CopyPinxHandleFields(value_, backup_); }
    void RestoreBackup() override { CopyPinxHandleFields(backup_, value_); }
    ParamObject* Clone() const override { return new PinxHandleParam(*this); }
    bool IsEqual(const ParamObject& other) const override;

    // A record value holds type, effect active and exactly the words that its type carries.
    static bool RecordValueFits(RecordValue value);

private:
    std::size_t RecordValueSize() const override { return PinxRecordValueSize(value_.type); }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;

    PinxHandle value_;
    PinxHandle backup_;
};
} // namespace ParamObjects
