/*
 * Collects the names of files that could not be loaded and turns them, with an admission code,
 * into one localized message. Take either puts the code aside while a load runs, or builds the
 * message from the collected names and clears them. TakeAfterLoad replays the code put aside once
 * the load is over. LoadFailureMessage chooses the text: a fixed one for ImageLoadNoImaging, a
 * list for any count of names other than one, and a code-specific text holding the single name
 * otherwise.
 */
#include "mainwindow/LoadFailureReport.h"

#include <wx/filename.h>

#include "host/ImageLoadError.h"
#include "widgets/loc/Localize.h"

namespace
{
// A name of thousands of characters would fill the box and push the reason out of it. Its middle
// goes: the beginning and the extension tell the file.
constexpr size_t kMostNameCharacters = 200;

wxString Shortened(const wxString& name)
{
    if (name.length() <= kMostNameCharacters)
        return name;
    // For a 300-character name: kept is 199, the left part is 100 characters, then the ellipsis,
    // then the right 99, which gives exactly 200.
    const size_t kept = kMostNameCharacters - 1;
    return name.Left(kept - kept / 2) + wxString::FromUTF8("\u2026") + name.Right(kept / 2);
}
} // namespace

void LoadFailureReport::AddImageName(const wxString& path)
{
    // Only the last path component, with its extension, is kept; directories are dropped.
    names_.Add(wxFileName(path).GetFullName());
}

std::optional<wxString> LoadFailureReport::Take(int code, bool loadInProgress)
{
    if (loadInProgress)
    {
        // A later deferred code replaces an earlier one, while the names collected so far stay for
        // the report.
        deferredCode_ = code;
        return std::nullopt;
    }
    // Reset here, so TakeAfterLoad yields the report at most once.
    deferredCode_.reset();
    // Several posted reports of one batch show its names once.
    if (names_.IsEmpty() && code != ImageLoadNoImaging)
        return std::nullopt;
    wxString message = LoadFailureMessage(names_, code);
    names_.Clear();
    return message;
}

std::optional<wxString> LoadFailureReport::TakeAfterLoad()
{
    if (!deferredCode_)
        return std::nullopt;
    // Passing false keeps Take from putting the code aside again; Take also resets deferredCode_.
    return Take(*deferredCode_, false);
}

wxString LoadFailureMessage(const wxArrayString& names, int code)
{
    // Checked first, because this text names no file and so needs no names.
    if (code == ImageLoadNoImaging)
        return Localize("@RIRHost.WarningsErrors.LoadFailed.NoWIC");
    // An empty list also takes this branch and gives the multi-file text with an empty list.
    if (names.GetCount() != 1)
    {
        wxArrayString shortened;
        for (const wxString& name : names)
            shortened.Add(Shortened(name));
        wxString message = Localize("@RIRHost.WarningsErrors.LoadFailed.GeneralMulti");
        message.Replace("%fileList", wxJoin(shortened, '\n', 0));
        return message;
    }
    // Any code not listed below keeps this general text.
    const char* key = "@RIRHost.WarningsErrors.LoadFailed.General";
    switch (code)
    {
    case ImageLoadOutOfMemory:
        key = "@RIRHost.WarningsErrors.LoadFailed.Memory";
        break;
    case ImageLoadAccess:
        key = "@RIRHost.WarningsErrors.LoadFailed.Access";
        break;
    case ImageLoadFileFormat:
        key = "@RIRHost.WarningsErrors.LoadFailed.FileFormat";
        break;
    case ImageLoadColourMode:
        key = "@RIRHost.WarningsErrors.LoadFailed.ColorMode";
        break;
    case ImageLoadTransparency:
        key = "@RIRHost.WarningsErrors.LoadFailed.Transparency";
        break;
    case ImageLoadNoRoomForCopy:
        key = "@RIRHost.WarningsErrors.LoadFailed.NoRoomForCopy";
        break;
    case ImageLoadOverMemoryBudget:
        key = "@RIRHost.WarningsErrors.LoadFailed.OverMemoryBudget";
        break;
    case ImageLoadNotAFile:
        key = "@RIRHost.WarningsErrors.LoadFailed.NotAFile";
        break;
    case ImageLoadNameTooLong:
        key = "@RIRHost.WarningsErrors.LoadFailed.NameTooLong";
        break;
    case ImageLoadCopyWontFit:
        key = "@RIRHost.WarningsErrors.LoadFailed.CopyWontFit";
        break;
    }
    wxString message = Localize(key);
    // Only the single name is used here; the branch above handles every other count.
    message.Replace("%fileName", Shortened(names[0]));
    return message;
}
