#include "params/StringParam.h"

#include <cstring>

#include <wx/config.h>

namespace ParamObjects
{
bool IsUtf8(std::string_view bytes)
{
    return bytes.empty() || wxConvUTF8.ToWChar(nullptr, 0, bytes.data(), bytes.size()) != wxCONV_FAILED;
}

void StringParam::RestoreBackup()
{
    if (!backupValid)
        return;
    value = backup;
    backup.clear();
    backupValid = false;
}

int StringParam::SetFromText(const wxString& text, bool notify)
{
    value = text;
    NotifyFromText(notify);
    return ResultOk;
}

void StringParam::NotifyControl(const wxString&, DynamicControlInterface* control) const
{
    if (control == nullptr)
        return;
    const wxScopedCharBuffer utf8 = value.utf8_str();
    control->SetValue(wxString(), ControlValueType::Utf8Text, utf8.data());
}

void StringParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, value);
}

bool StringParam::RecordValueFits(const std::uint8_t* value, std::size_t size)
{
    if (size == 0 || value[size - 1] != 0)
        return false;
    // The text ends at its first zero byte.
    const char* text = reinterpret_cast<const char*>(value);
    return IsUtf8({text, std::strlen(text)});
}

std::size_t StringParam::RecordValueSize() const
{
    return value.utf8_str().length() + 1;
}

void StringParam::WriteRecordValue(std::uint8_t* out) const
{
    const wxScopedCharBuffer utf8 = value.utf8_str();
    std::memcpy(out, utf8.data(), utf8.length());
    out[utf8.length()] = 0;
}

void StringParam::ReadRecordValue(const std::uint8_t* in, std::size_t)
{
    value = wxString::FromUTF8(reinterpret_cast<const char*>(in));
}
} // namespace ParamObjects
