#pragma once

#include "platform/config/ConfigFileReplacement.h"

#include <wx/fileconf.h>

namespace platform::config
{
// The configuration of a user's file with faults: what could be read of it, held for this session
// and never written back, so that the file stays as it is.
class SessionOnlyConfig : public wxFileConfig
{
public:
    SessionOnlyConfig(wxInputStream& stream, const wxMBConv& conv) : wxFileConfig(stream, conv) {}
};

// Whether changes made to the configuration end with the session: its file had faults, or refuses
// saves as it is now (write-protected, in a folder that is, with other hard links or an owner
// this user cannot give).
inline bool IsSessionOnly(const wxConfigBase* config)
{
    if (dynamic_cast<const SessionOnlyConfig*>(config) != nullptr)
        return true;
    const auto* replaced = dynamic_cast<const ReplacedFileConfig*>(config);
    return replaced != nullptr && replaced->RefusesSaves();
}
} // namespace platform::config
