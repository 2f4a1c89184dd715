/*
 * Holds a text parameter and moves it as UTF-8. Controls get a temporary buffer, and records get
 * the bytes plus one terminating zero. Text comes back from a record only after a UTF-8 check.
 */
#include "params/StringParam.h"

#include <cstring>

#include <wx/config.h>

namespace ParamObjects
{
bool IsUtf8(std::string_view bytes)
{
    // Asks the converter only for the output length, passing no buffer. Invalid bytes make it
    // report wxCONV_FAILED, and empty input is accepted without asking.
    return bytes.empty() || wxConvUTF8.ToWChar(nullptr, 0, bytes.data(), bytes.size()) != wxCONV_FAILED;
}

void StringParam::RestoreBackup()
{
    if (!backupValid)
        return;
    value = backup;
    // Clearing the backup frees its text, and the reset flag makes a second restore do nothing.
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

bool StringParam::RecordValueFits(RecordValue value)
{
    if (value.empty() || value.back() != 0)
        return false;
    // The text ends at its first zero byte.
    const char* text = reinterpret_cast<const char*>(value.data());
    return IsUtf8({text, std::strlen(text)});
}

std::size_t StringParam::RecordValueSize() const
{
    // Must match what WriteRecordValue writes: the UTF-8 length plus the zero.
    return value.utf8_str().length() + 1;
}

void StringParam::WriteRecordValue(std::uint8_t* out) const
{
    const wxScopedCharBuffer utf8 = value.utf8_str();
    std::memcpy(out, utf8.data(), utf8.length());
    out[utf8.length()] = 0;
}

bool StringParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    value = wxString::FromUTF8(reinterpret_cast<const char*>(in.data()));
    return true;
}
} // namespace ParamObjects
