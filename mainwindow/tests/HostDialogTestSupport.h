#pragma once

// The main window built over a real image, the engine's filter in a real registry and the store,
// with its settings in a private configuration file and the window's own texts loaded.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "host/tests/WriterTestSupport.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ImageListLink.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/MessageBoxWatch.h"
#include "mainwindow/tests/ModalAnswer.h"
#include "params/RegisterHostParameters.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/curves/LevelAndCurvesControl.h"
#include "widgets/loc/Localize.h"
#include "widgets/tests/support/GuiTest.h"

class RIRHostDialogTest : private GuiTestingStarted, public WriterTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartGuiTesting());
        wxFileName::Mkdir(wxGetenv("XDG_CONFIG_HOME"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Each test starts without settings: the window keeps its view in them as it closes, and the
        // tests of one process share the private home.
        const wxString path = wxString(wxGetenv("XDG_CONFIG_HOME")) + "/lumora-window-test.conf";
        if (wxFileExists(path))
            wxRemoveFile(path);
        auto* config =
            new wxFileConfig("lumora-test", "Qor Software", path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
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
        host.SetObserver(nullptr);
        delete window;
        RunPendingEvents();
        DestroyLocalization();
        delete wxConfigBase::Set(nullptr);
    }

    void OpenImage() { Open({Jpeg("scene.jpg", 200, 150)}); }
    // Generated JPEGs with metadata, image1.jpg and on; the first is current and decoded.
    std::vector<std::string> OpenImages(int count)
    {
        std::vector<std::string> paths;
        for (int i = 1; i <= count; ++i)
            paths.push_back(Jpeg("image" + std::to_string(i) + ".jpg", 200, 150));
        Open(paths);
        return paths;
    }

    // beforeShow sees the window built and not yet shown, before any of its events ran.
    void Build(int imageCount, FilterRegistry* filters, const std::function<void()>& beforeShow = {})
    {
        window = new RIRHostDialog(nullptr, &store, host.Record(), filters, &callbacks, imageCount,
                                   &host.Images());
        // A window that closes itself is gone after the next idle time.
        window->Bind(wxEVT_DESTROY,
                     [this](wxWindowDestroyEvent& event)
                     {
                         if (event.GetEventObject() == window)
                         {
                             host.SetObserver(nullptr);
                             window = nullptr;
                         }
                         event.Skip();
                     });
        link = std::make_unique<ImageListLink>(*window);
        host.SetObserver(link.get());
        if (beforeShow)
            beforeShow();
        window->Show();
        RunPendingEvents();
    }

    // The window over that many images, shown, with the first on display and the worker idle.
    std::vector<std::string> Start(int imageCount)
    {
        std::vector<std::string> paths = OpenImages(imageCount);
        Build(imageCount, registry.get());
        Activate();
        EXPECT_TRUE(WaitUntilSettled());
        return paths;
    }

    // A step, and the load it starts (once the worker let it), to its end.
    void Step(int button)
    {
        const int target =
            TestView(window).GetImageRun().GetCurrentIndex() + (button == RIRHostDialogId::Next ? 1 : -1);
        Command(wxEVT_BUTTON, button);
        ASSERT_TRUE(WaitUntil(
            [this, target]
            {
                return TestView(window).GetImageRun().GetCurrentIndex() == target &&
                       !TestView(window).GetImageRun().IsLoadInProgress();
            }));
        RunPendingEvents();
    }

    // The first activation, as the toolkit sends it.
    void Activate()
    {
        wxActivateEvent event(wxEVT_ACTIVATE, true, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // A click of a button of the row, or a menu command, as its event reaches the window.
    void Command(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // A key pressed in the focused window, as the toolkit hands it to the window's hook first;
    // whether the hook took it.
    bool Key(int keyCode, int modifiers = wxMOD_NONE, wxWindow* focus = nullptr)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        key.m_altDown = (modifiers & wxMOD_ALT) != 0;
        key.SetEventObject(focus != nullptr ? focus : window);
        return window->GetEventHandler()->ProcessEvent(key);
    }
    // The window's tests wait handling its events.
    static bool WaitUntil(const std::function<bool()>& done) { return RunPendingEventsUntil(done); }
    // Until the worker is idle and the results it posted have reached the window, so that the
    // previews show them.
    bool WaitUntilSettled()
    {
        return WaitUntil([this]
                         { return !TestView(window).IsWorkerBusy() && !wxTheApp->HasPendingEvents(); });
    }

    // A press on the curves at from, a drag to to and the release, each handled before the next.
    void DragOnCurve(LevelsAndCurvesModel::Pair from, LevelsAndCurvesModel::Pair to)
    {
        LevelAndCurvesControl* curves = TestView(window).GetControlPointArea()->GetCurvesControl();
        SendMouse(curves, wxEVT_LEFT_DOWN, curves->ToPixel(from), true);
        RunPendingEvents();
        SendMouse(curves, wxEVT_MOTION, curves->ToPixel(to), true);
        RunPendingEvents();
        SendMouse(curves, wxEVT_LEFT_UP, curves->ToPixel(to));
        RunPendingEvents();
    }

    wxWindow* Button(int id) const { return TestView(window).GetButtonPanel()->FindWindow(id); }
    // The on-image point at position k of the filter's list.
    PreviewChildGenericControlPoint* Point(int k) const
    {
        int position = 0;
        for (PreviewChildObject* object : *TestView(window).GetObjectList(0))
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
    // The committed undo steps, oldest first.
    std::vector<HistoryStep> Steps() const
    {
        ParameterHistory history = TestView(window).GetHistory();
        std::vector<HistoryStep> steps;
        for (HistoryStep step = history.Undo(); !step.empty(); step = history.Undo())
            steps.insert(steps.begin(), step);
        return steps;
    }

    RIRHostDialog* window = nullptr;
    std::unique_ptr<ImageListLink> link;
};
