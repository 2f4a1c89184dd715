#pragma once

#include "widgets/windows/DialogBase.h"

class ComboBox;
class RoundEdgeNotebookPanel;
class StaticLayoutText;
class TextualButton;
class wxProcessEvent;
class wxStaticText;

// The start-up defaults, the warnings and the update interval, read from the process-wide
// configuration when built and written on OK; Check now starts the update checker for the parent.
class SettingsDialog : public DialogBase
{
public:
    explicit SettingsDialog(wxWindow* parent);
    ~SettingsDialog() override;

protected:
    void PaintContent(wxDC& dc, const wxRect& content) override;

private:
    wxWindow* CreateHostPage();
    wxWindow* CreateUpdatesPage();
    ComboBox* AddChoice(wxWindow* page, wxSizer* grid, const char* label, const wxArrayString& entries,
                        int position);
    void ShowResult(const char* key);
    void DisconnectFromParent();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnCheckNow(wxCommandEvent& event);
    void OnUpdateCheckerEnded(wxProcessEvent& event);

    RoundEdgeNotebookPanel* notebook_ = nullptr;
    ComboBox* zoom_ = nullptr;
    ComboBox* updateInterval_ = nullptr;
    ComboBox* preview_ = nullptr;
    ComboBox* appearance_ = nullptr;
    TextualButton* reset_ = nullptr;
    TextualButton* checkNow_ = nullptr;
    wxStaticText* result_ = nullptr;
    ComboBox* controlPointSize_ = nullptr;
    StaticLayoutText* description_ = nullptr;
    bool reenableWarnings_ = false;
    bool connected_ = false;

    wxDECLARE_EVENT_TABLE();
};
