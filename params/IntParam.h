/*
 * Declares the integer parameter on the ValueParam template with type code 1. Its record value has
 * a fixed size of four bytes. Equality and configuration reading come from base helpers.
 */
#pragma once

#include "params/ValueParam.h"

namespace ParamObjects
{
// A 32-bit signed integer (type code 1).
class IntParam final : public ValueParam<IntParam, std::int32_t, 1>
{
public:
    static constexpr std::size_t RecordValueBytes = 4;

    explicit IntParam(std::int32_t initial = 0) : ValueParam(initial) {}
    // The value starts at 0 before Deserialize reads the record into it.
    explicit IntParam(const ParameterRecord& record) : ValueParam(0) { Deserialize(record); }

    int SetFromText(const wxString& text, bool notify) override;
    bool IsEqual(const ParamObject& other) const override { return EqualsWholly(other); }
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    // The fixed size that WriteRecordValue fills and RecordValueFits is expected to check.
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
