/*
 * Declares the size parameter on ValueParam with type code 5, adding text parsing, config text and
 * a fixed record value. Width and height are kept in wxSize's x and y, which is where the writers
 * read them.
 */
#pragma once

#include <wx/gdicmn.h>

#include "params/ValueParam.h"

namespace ParamObjects
{
// A size (type code 5), as the text "(width,height)".
class SizeParam final : public ValueParam<SizeParam, wxSize, 5>
{
public:
    // Two 32-bit integers.
    static constexpr std::size_t RecordValueBytes = 8;

    explicit SizeParam(const wxSize& initial = wxSize(0, 0)) : ValueParam(initial) {}
    explicit SizeParam(const ParameterRecord& record) : ValueParam(wxSize(0, 0)) { Deserialize(record); }

    int SetFromText(const wxString& text, bool notify) override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

private:
    std::size_t RecordValueSize() const override { return RecordValueBytes; }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};
} // namespace ParamObjects
