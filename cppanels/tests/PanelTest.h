#pragma once

#include <memory>
#include <vector>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>

#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"
#include "widgets/tests/support/GuiTest.h"

// What the column's window tests share: a store with the host's parameters as at start-up, a
// file configuration in the test's private XDG_CONFIG_HOME made the process-wide one, and a sink
// pushed onto the frame that records every command event routed to it.
class PanelTest : public GuiTest
{
public:
    struct Routed
    {
        wxEventType type;
        int id;
        wxString text;
        int value;
    };

    // The main window's stand-in: the handler method of every routed control.
    class Sink : public wxEvtHandler
    {
    public:
        void OnControl(wxEvent& event)
        {
            auto& command = static_cast<wxCommandEvent&>(event);
            routed.push_back(
                {command.GetEventType(), command.GetId(), command.GetString(), command.GetInt()});
        }
        std::vector<Routed> routed;
    };

protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterHostParameters(&store);
        if (wxFileExists(ConfigPath()))
            wxRemoveFile(ConfigPath());
        NewConfig();
        frame->PushEventHandler(&sink);
    }

    void TearDown() override
    {
        frame->PopEventHandler();
        delete wxConfigBase::Set(nullptr);
        GuiTest::TearDown();
    }

    // A fresh configuration over the same file, as the next start would read it.
    void NewConfig()
    {
        delete wxConfigBase::Set(nullptr);
        auto* config = new wxFileConfig("lumora-test", "Qor Software", ConfigPath(), wxEmptyString,
                                        wxCONFIG_USE_LOCAL_FILE);
        config->SetExpandEnvVars(false);
        wxConfigBase::Set(config);
    }

    static wxString ConfigPath() { return wxString(wxGetenv("XDG_CONFIG_HOME")) + "/lumora-test.conf"; }

    wxObjectEventFunction Handler() const { return wxObjectEventFunction(&Sink::OnControl); }

    DynamicParametersHostRIR store;
    Sink sink;
};
