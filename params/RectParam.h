/*
 * Declares the rectangle parameter on ValueParam, adding text parsing, config text and a
 * fixed-size record value. It keeps the equality that its bases give.
 */
#pragma once

#include <wx/gdicmn.h>

#include "params/ValueParam.h"

namespace ParamObjects
{
// A rectangle (type code 6), as the text "(x,y,width,height)".
class RectParam final : public ValueParam<RectParam, wxRect, 6>
{
public:
    // Four 32-bit integers; ValueParam::RecordValueFits demands exactly this many bytes.
    static constexpr std::size_t RecordValueBytes = 16;

    explicit RectParam(const wxRect& initial = wxRect(0, 0, 0, 0)) : ValueParam(initial) {}
    explicit RectParam(const ParameterRecord& record) : ValueParam(wxRect(0, 0, 0, 0))
    {
        Deserialize(record);
    }

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
