#pragma once

#include "platform/config/ConfigFileReplacement.h"

#include <wx/string.h>

// The user's words for a save of the settings that failed: that they were not saved, the cause as
// the photos' Save names it, and how long the changes last.
wxString SettingsSaveFailureText(const platform::config::SaveFailure& failure);
