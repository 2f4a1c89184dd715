#pragma once

// The main window built over a real image, the engine's filter in a real registry and the store,
// with its settings in a private configuration file and the window's own texts loaded.
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "host/tests/WriterTestSupport.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/RIRHostDialog.h"
#include "params/RegisterHostParameters.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/loc/Localize.h"
#include "widgets/tests/support/GuiTest.h"

class RIRHostDialogTest : public WriterTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartGuiTesting());
        wxFileName::Mkdir(wxGetenv("XDG_CONFIG_HOME"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        auto* config = new wxFileConfig("lumora-test", "Qor Software",
                                        wxString(wxGetenv("XDG_CONFIG_HOME")) + "/lumora-window-test.conf",
                                        wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        config->SetExpandEnvVars(false);
        delete wxConfigBase::Set(config);
        CreateLocalization("en", "us", "", true);
        LoadLocalizationText(R"(<localization><key name="DialogButtons">
          <key name="MultiOK"><key name="Label"><language regioncode="en:us">Save %total</language></key></key>
          <key name="SingleOK"><key name="Label"><language regioncode="en:us">Save</language></key></key>
          </key></localization>)",
                             "@RIRHost");
        RegisterHostParameters(&store);
    }
    void TearDown() override
    {
        delete window;
        RunPendingEvents();
        DestroyLocalization();
        delete wxConfigBase::Set(nullptr);
    }

    void OpenImage() { Open({Jpeg("scene.jpg", 200, 150)}); }

    void Build(int imageCount, FilterRegistry* filters)
    {
        window = new RIRHostDialog(nullptr, &store, host.Record(), filters, &callbacks, imageCount,
                                   &host.Images());
        window->Show();
        RunPendingEvents();
    }

    wxWindow* Button(int id) const { return window->GetButtonPanel()->FindWindow(id); }
    // The on-image point at position k of the filter's list.
    PreviewChildGenericControlPoint* Point(int k) const
    {
        int position = 0;
        for (PreviewChildObject* object : *window->GetObjectList(0))
            if (position++ == k)
                return dynamic_cast<PreviewChildGenericControlPoint*>(object);
        return nullptr;
    }
    PinxHandle Handle(int id) const
    {
        PinxHandle handle{};
        store.GetHandle(HandleName("qor::Pinx", id), &handle);
        return handle;
    }
    // A menu command, as an accelerator sends it.
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        window->GetEventHandler()->ProcessEvent(command);
    }
    // The committed undo steps, oldest first.
    std::vector<HistoryStep> Steps() const
    {
        ParameterHistory history = window->GetHistory();
        std::vector<HistoryStep> steps;
        for (HistoryStep step = history.Undo(); !step.empty(); step = history.Undo())
            steps.insert(steps.begin(), step);
        return steps;
    }

    RIRHostDialog* window = nullptr;
};
