#pragma once

#include <wx/event.h>

class FinishSequence;
class PreviewChildObjectList;
class wxProcessEvent;
class wxWindow;

// The settings dialog, the help and the update notice of the main window.
class SettingsCommands
{
public:
    // objects: the current filter's on-image objects; finish: the window's, which a notice
    // must not interrupt.
    SettingsCommands(wxWindow& window, PreviewChildObjectList* objects, FinishSequence& finish);

    void OnSettings(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void SetControlPointsDrawOnlySelected(bool only);
    void OnUpdateCheckerEnded(wxProcessEvent& event);
    void OnShowUpdateNotification(wxCommandEvent& event);

private:
    wxWindow& window_;
    PreviewChildObjectList* objects_;
    FinishSequence& finish_;
};
