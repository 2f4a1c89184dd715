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

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override { out[0] = value ? 1 : 0; }
    void ReadRecordValue(const std::uint8_t* in, std::size_t) override { value = in[0] != 0; }
};
} // namespace ParamObjects
