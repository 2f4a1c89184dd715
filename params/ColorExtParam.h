#pragma once

#include "params/ValueParam.h"

namespace ParamObjects
{
// A display colour with its components in a colour model (type code 20), as the text
// "red,green,blue,MODEL,components..." with MODEL one of "RGB", "CMYK", "Gray", "LAB".
class ColorExtParam final : public ValueParam<ColorExtParam, ColourValue, 20>
{
public:
    static constexpr std::size_t RecordValueBytes = 20;

    explicit ColorExtParam(const ColourValue* initial = nullptr) : ValueParam(ColourValue{})
    {
        SetValue(initial);
    }
    explicit ColorExtParam(const ParameterRecord& record) : ValueParam(ColourValue{}) { Deserialize(record); }

    // A null value gives all zeros in the RGB model.
    int SetValue(const ColourValue* newValue);

    ColorExtParam* CloneValue() const { return new ColorExtParam(&value); }

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
