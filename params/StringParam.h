#pragma once

#include <string_view>

#include "params/ValueParam.h"

namespace ParamObjects
{
// A text (type code 8). Controls are told it as a zero-terminated UTF-8 copy that lives only
// during the call, always with an empty key.
class StringParam final : public ValueParam<StringParam, wxString, 8>
{
public:
    explicit StringParam(const wxString& initial = wxString()) : ValueParam(initial) {}
    explicit StringParam(const ParameterRecord& record) : ValueParam(wxString()) { Deserialize(record); }

    // The backup is emptied once restored.
    void RestoreBackup() override;
    int SetFromText(const wxString& text, bool notify) override;
    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override;
    void WriteConfig(wxConfigBase* config, const wxString& key) const override;
    void ReadConfig(wxConfigBase* config, const wxString& key) override { ReadConfigText(config, key); }

    // A record value is UTF-8 text ending in its zero byte.
    static bool RecordValueFits(RecordValue value);

private:
    std::size_t RecordValueSize() const override;
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;
};

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
} // namespace ParamObjects
