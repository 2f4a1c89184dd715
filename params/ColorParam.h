/*
 * Declares the 8-bit colour parameter, with a three-byte record and black as its default. Text and
 * configuration work lives in the source file.
 */
#pragma once

#include <wx/colour.h>

#include "params/ValueParam.h"

namespace ParamObjects
{
// An 8-bit RGB colour (type code 7), as the text "(red,green,blue)"; colours built from numbers
// are opaque.
class ColorParam final : public ValueParam<ColorParam, wxColour, 7>
{
public:
    // Red, green and blue, one byte each; alpha is not kept.
    static constexpr std::size_t RecordValueBytes = 3;

    explicit ColorParam(const wxColour& initial = Black()) : ValueParam(initial) {}
    explicit ColorParam(const ParameterRecord& record) : ValueParam(Black()) { Deserialize(record); }

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    // Built from numbers, so it is a valid opaque black, unlike a default wxColour, which is not
    // Ok.
    static wxColour Black() { return wxColour(0, 0, 0); }

    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
