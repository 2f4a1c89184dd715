/*
 * Starts the text table from the global configuration, the data folder and the built-in host
 * texts, and destroys it again.
 */
#include "app/AppLocalisation.h"

#include "app/HostTexts.h"
#include "widgets/loc/Localize.h"
#include "widgets/loc/StartLocalization.h"

#include <wx/config.h>

void LoadLocalisation(const wxString& dataDirectory)
{
    StartLocalization(*wxConfigBase::Get(), dataDirectory, HostLocalizationText());
}

void ReleaseLocalisation()
{
    DestroyLocalization();
}
