#pragma once

#include "mainwindow/RIRHostDialog.h"

// What the tests read of a main window beyond what the user sees, and the few steps they take in
// it directly: its children, its collaborators and their state.
class MainWindowTestView
{
public:
    explicit MainWindowTestView(RIRHostDialog* window) : window_(*window) {}

    Navigator* GetNavigator() const { return window_.navigator_; }
    PreviewControlPanel* GetControlPanel() const { return window_.controlPanel_; }
    RIRHostFilterControlPointArea* GetControlPointArea() const { return window_.controlPointArea_; }
    DialogButtonPanel* GetButtonPanel() const { return window_.buttonPanel_; }
    PreviewChildObjectList* GetObjectList(int filterIndex) const
    {
        return window_.GetObjectList(filterIndex);
    }
    const wxString& GetFilterEntry() const { return window_.filterEntry_; }
    // Null in a window without a filter: it has no points and no tools.
    ControlPointOperations* Points() const { return window_.points_.get(); }
    ControlPointEdits* Edits() const { return window_.edits_.get(); }
    ControlEventRouter* Routing() const { return window_.routing_.get(); }
    const ParameterHistory& GetHistory() const { return window_.history_; }
    const ImageRun& GetImageRun() const { return window_.stepping_->Run(); }
    bool IsWorkerBusy() const { return window_.display_ && window_.display_->IsWorkerBusy(); }
    const FinishSequence& GetFinish() const { return window_.finishSequence_; }

    void ApplyImageSettings(std::int32_t imageIndex) const
    {
        window_.stepping_->ApplyImageSettings(imageIndex);
    }
    // A window without a filter has no previews to invalidate.
    void InvalidatePreviews(bool refresh) const
    {
        if (window_.display_)
            window_.display_->InvalidatePreviews(refresh);
    }
    void SaveWindowState() const { window_.SaveWindowState(); }

private:
    RIRHostDialog& window_;
};

inline MainWindowTestView TestView(RIRHostDialog* window)
{
    return MainWindowTestView(window);
}
