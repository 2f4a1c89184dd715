#pragma once

// The main window built over a real image, the engine's filter in a real registry and the store,
// with its settings in a private configuration file and the window's own texts loaded.
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "host/tests/WriterTestSupport.h"
#include "mainwindow/RIRHostDialog.h"
#include "params/RegisterHostParameters.h"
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

    RIRHostDialog* window = nullptr;
};
