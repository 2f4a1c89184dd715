/*
 * Gives the integer parameter its text, configuration and record forms; its record value is four
 * little-endian bytes.
 */
#include "params/IntParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
int IntParam::SetFromText(const wxString& text, bool notify)
{
    // A text that ParseInt32 rejects is refused and sends no notification.
    if (!ParseInt32(text, &value))
        return ResultRefused;
    NotifyFromText(notify);
    return ResultOk;
}

void IntParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, static_cast<long>(value));
}

void IntParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreInt32(out, value);
}

bool IntParam::ReadRecordValue(RecordValue in)
{
    // A value that RecordValueFits rejects returns false and leaves the integer as it was.
    if (!RecordValueFits(in))
        return false;
    value = LittleEndian::LoadInt32(in.data());
    return true;
}
} // namespace ParamObjects
