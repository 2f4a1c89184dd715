/*
 * Text and configuration forms of the switch: text maps to true or false and then notifies, and
 * writing is skipped when there is no configuration.
 */
#include "params/BoolParam.h"

#include <wx/config.h>

namespace ParamObjects
{
int BoolParam::SetFromText(const wxString& text, bool notify)
{
    value = text == "1" || text == "true" || text == "yes";
    NotifyFromText(notify);
    return ResultOk;
}

void BoolParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, value);
}
} // namespace ParamObjects
