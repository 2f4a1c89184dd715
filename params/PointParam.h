/*
 * Declares the point parameter on ValueParam, which supplies the value, backup, cloning and
 * notification. This class adds text parsing, config text and a fixed 8-byte record value.
 */
#pragma once

#include <wx/gdicmn.h>

#include "params/ValueParam.h"

namespace ParamObjects
{
// A point (type code 4), as the text "(x,y)".
class PointParam final : public ValueParam<PointParam, wxPoint, 4>
{
public:
    static constexpr std::size_t RecordValueBytes = 8;

    explicit PointParam(const wxPoint& initial = wxPoint(0, 0)) : ValueParam(initial) {}
    explicit PointParam(const ParameterRecord& record) : ValueParam(wxPoint(0, 0)) { Deserialize(record); }

    int SetFromText(const wxString& text, bool notify) override;
    // A point with an equal value still compares unequal if its backup, backup state or control
    // link differs.
    bool IsEqual(const ParamObject& other) const override { return EqualsWholly(other); }
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
