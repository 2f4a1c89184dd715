#include "params/DoubleParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
int DoubleParam::SetFromText(const wxString& text, bool notify)
{
    if (!ParseFiniteDouble(text, &value))
        return ResultRefused;
    NotifyFromText(notify);
    return ResultOk;
}

void DoubleParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    // The configuration's own double form keeps six digits: written as text, the value reads back equal.
    if (config != nullptr)
        config->Write(key, FormatDouble(value));
}

void DoubleParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreDouble(out, value);
}

bool DoubleParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    value = LittleEndian::LoadDouble(in.data());
    return true;
}
} // namespace ParamObjects
