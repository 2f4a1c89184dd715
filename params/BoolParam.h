/*
 * Declares the switch's one-byte record form. Text handling and configuration writing live in the
 * source file, and configuration reading goes through the base's text path.
 */
#pragma once

#include "params/ValueParam.h"

namespace ParamObjects
{
// A switch (type code 2). Its text never fails: "1", "true" and "yes" are true, all else false.
class BoolParam final : public ValueParam<BoolParam, bool, 2>
{
public:
    static constexpr std::size_t RecordValueBytes = 1;

    explicit BoolParam(bool initial = false) : ValueParam(initial) {}
    explicit BoolParam(const ParameterRecord& record) : ValueParam(false) { Deserialize(record); }

    // One byte, 0 or 1.
    static bool RecordValueFits(RecordValue value)
    {
        // A byte of 2 or more, or any other length, is refused. ReadRecordValue then leaves the
        // held value untouched.
        return value.size() == RecordValueBytes && value[0] <= 1;
    }

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    // True is always written as 1, never as another nonzero byte, so RecordValueFits accepts what
    // this writes.
    void WriteRecordValue(std::uint8_t* out) const override { out[0] = value ? 1 : 0; }
    bool ReadRecordValue(RecordValue in) override
    {
        if (!RecordValueFits(in))
            return false;
        value = in[0] != 0;
        return true;
    }
};
} // namespace ParamObjects
