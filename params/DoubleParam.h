/*
 * Declares the double parameter, with an 8-byte record, a finite-only text form and equality
 * through EqualsWholly.
 */
#pragma once

#include "params/ValueParam.h"

namespace ParamObjects
{
// A double (type code 3); its text must be a finite decimal.
class DoubleParam final : public ValueParam<DoubleParam, double, 3>
{
public:
    // One double, which the source file stores in little-endian byte order.
    static constexpr std::size_t RecordValueBytes = 8;

    explicit DoubleParam(double initial = 0.0) : ValueParam(initial) {}
    explicit DoubleParam(const ParameterRecord& record) : ValueParam(0.0) { Deserialize(record); }

    int SetFromText(const wxString& text, bool notify) override;
    bool IsEqual(const ParamObject& other) const override { return EqualsWholly(other); }
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
