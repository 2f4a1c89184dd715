/*
 * Builds the user's message for a failed settings save from three parts joined by spaces. The
 * first is a fixed "not saved" sentence. The second is the cause text, with `%file` replaced by
 * the UTF-8 path. The last sentence depends on whether the cause lasts. `CauseText` turns a status
 * into a localized text, and `Lasting` chooses that closing sentence.
 */
#include "app/SettingsSaveFailure.h"

#include "widgets/loc/Localize.h"

namespace
{
using imaging::ImagingStatus;

// Each status maps to one localization key; any status not listed gets the generic write-failure
// text.
wxString CauseText(ImagingStatus cause)
{
    switch (cause)
    {
    case ImagingStatus::CannotOpenForWriting:
        return Localize("@RIRHost.WarningsErrors.FileWriteProtected");
    case ImagingStatus::FolderNotWritable:
        return Localize("@RIRHost.WarningsErrors.FolderWriteProtected");
    case ImagingStatus::NoSpace:
        return Localize("@RIRHost.WarningsErrors.DiskFull");
    case ImagingStatus::AttributesNotKept:
        return Localize("@RIRHost.WarningsErrors.AttributesNotKept");
    case ImagingStatus::TargetReplaced:
        return Localize("@RIRHost.WarningsErrors.FileReplaced");
    case ImagingStatus::OwnerNotKept:
        return Localize("@RIRHost.WarningsErrors.SettingsOwnerNotKept");
    case ImagingStatus::OwnerRefused:
        return Localize("@RIRHost.WarningsErrors.SettingsOwnerRefused");
    case ImagingStatus::LinksNotKept:
        return Localize("@RIRHost.WarningsErrors.SettingsLinksNotKept");
    case ImagingStatus::OwnerAndLinksNotKept:
        // Combined causes recurse into their single cases: `OwnerAndLinksNotKept` yields the owner
        // text, a space, then the links text.
        return CauseText(ImagingStatus::OwnerNotKept) + " " + CauseText(ImagingStatus::LinksNotKept);
    case ImagingStatus::OwnerRefusedAndLinksNotKept:
        return CauseText(ImagingStatus::OwnerRefused) + " " + CauseText(ImagingStatus::LinksNotKept);
    default:
        return Localize("@RIRHost.WarningsErrors.FileWriteFailed");
    }
}

// A file that stays as it is refuses the save at the end too; room on the disk may come back.
bool Lasting(ImagingStatus cause)
{
    // Any cause for which `StoppedForLosses` answers true also counts as lasting; `NoSpace` does
    // not, so it gets the "tried at end" sentence.
    return cause == ImagingStatus::CannotOpenForWriting || cause == ImagingStatus::FolderNotWritable ||
           imaging::StoppedForLosses(cause);
}
} // namespace

wxString SettingsSaveFailureText(const platform::config::SaveFailure& failure)
{
    wxString cause = CauseText(failure.cause);
    // The replacement runs after joining, so a placeholder in either half of a combined cause is
    // replaced too.
    cause.Replace("%file", wxString::FromUTF8(failure.path));
    return Localize("@RIRHost.WarningsErrors.SettingsNotSaved") + " " + cause + " " +
           Localize(Lasting(failure.cause) ? "@RIRHost.WarningsErrors.SettingsKeptUntilEnd"
                                           : "@RIRHost.WarningsErrors.SettingsTriedAtEnd");
}
