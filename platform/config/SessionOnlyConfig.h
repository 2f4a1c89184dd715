#pragma once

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

// Whether changes made to the configuration end with the session.
inline bool IsSessionOnly(const wxConfigBase* config)
{
    return dynamic_cast<const SessionOnlyConfig*>(config) != nullptr;
}
} // namespace platform::config
