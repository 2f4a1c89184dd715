// The program run in this process through its own entry, one start per test process.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/StopSignals.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/HandleEvents.h"
#include "app/tests/PrivateDisplay.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "host/ZizadedeProgressBar.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateNotificationDialog.h"
#include "mainwindow/tests/FakeBrowser.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/MessageBoxWatch.h"
#include "platform/config/SettingsConfig.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "preview/Preview.h"
#include "qor/tests/support/ChildProcess.h"
#include "widgets/controls/Slider.h"
#include "widgets/loc/Localize.h"
#include "widgets/windows/MessageDialog.h"
#include "widgets/windows/StopAnswer.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

namespace
{
namespace fs = std::filesystem;

// Labels and tooltips of the window and everything in it that are still localisation keys.
void CollectUntranslated(wxWindow* window, std::vector<std::string>& keys)
{
    for (const wxString& text : {window->GetLabel(), window->GetToolTipText()})
        if (text.StartsWith("@"))
            keys.push_back(text.utf8_string());
    for (wxWindow* child : window->GetChildren())
        CollectUntranslated(child, keys);
}

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct Ended
{
    std::optional<int> exitCode;
    std::string err;
};

// A second start of the real program on the paths, while this process goes on handling its events.
Ended StartAgain(const std::vector<std::string>& paths, const std::filesystem::path& errFile)
{
    std::vector<std::string> arguments{LUMORA_EXECUTABLE};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    ChildProcess again(arguments, errFile);
    Ended ended;
    // However long it takes on a loaded machine, the start ends; only one that never does fails.
    ended.exitCode = again.Wait(kPatience, [] { wxTheApp->Yield(true); });
    std::ostringstream err;
    err << std::ifstream(errFile).rdbuf();
    ended.err = err.str();
    return ended;
}

class LumoraAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    // Starts the program on the arguments, runs the check once it is up, then closes its window.
    int Run(std::vector<std::string> arguments, const std::function<void(LumoraApp&)>& check)
    {
        arguments.insert(arguments.begin(), "lumora");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return LumoraMain(static_cast<int>(arguments.size()), argv.data(),
                          [&]
                          {
                              auto& app = static_cast<LumoraApp&>(*wxTheApp);
                              check(app);
                              if (app.MainWindow() == nullptr)
                                  return;
                              // Closed as a window manager asks: the window cancels and goes once
                              // its work has ended.
                              app.MainWindow()->Close();
                              EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
                              if (app.MainWindow() != nullptr)
                                  app.MainWindow()->Destroy();
                          });
    }

    // The files in the working-copy folders of the temporary directory.
    std::vector<fs::path> WorkingCopies() const
    {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::recursive_directory_iterator(home.Root() / "tmp"))
            if (entry.is_regular_file())
                copies.push_back(entry.path());
        return copies;
    }

    AppTestHome home;
    // The program's windows on a server of their own: on one shared with other tests' windows the
    // writer's dialog now and then never ended.
    PrivateDisplay display{home.Root()};
};

TEST_F(LumoraAppTest, WithoutArgumentsTheWindowOpensEmptyOverTheDefaultBuffer)
{
    bool checked = false;
    EXPECT_EQ(Run({},
                  [&](LumoraApp& app)
                  {
                      checked = true;
                      RIRHostDialog* window = app.MainWindow();
                      ASSERT_NE(window, nullptr);
                      MessageBoxWatch reports(window);
                      HandleEventsFor(std::chrono::milliseconds(300));
                      EXPECT_TRUE(window->IsShown());
                      EXPECT_EQ(app.Host()->ImageCount(), 0);
                      EXPECT_EQ(app.Host()->Buffer().Capacity(), 50'000'000u);
                      EXPECT_TRUE(reports.boxes.empty());
                  }),
              0);
    EXPECT_TRUE(checked);
}

// Paths that name no image are reported together, once the window is up.
TEST_F(LumoraAppTest, ArgumentsThatAreNoImagesAreReportedOnce)
{
    std::ofstream(home.Root() / "notes.txt") << "not an image";
    EXPECT_EQ(
        Run({"", (home.Root() / "notes.txt").string(), (home.Root() / "missing.jpg").string(),
             (home.Root() / "gon\xe9.jpg").string()},
            [&](LumoraApp& app)
            {
                RIRHostDialog* window = app.MainWindow();
                MessageBoxWatch reports(window);
                ASSERT_TRUE(HandleEventsUntil([&] { return !reports.boxes.empty(); }));
                // Time for a second report, were there one.
                HandleEventsFor(std::chrono::milliseconds(300));
                EXPECT_EQ(app.Host()->ImageCount(), 0);
                ASSERT_EQ(reports.boxes.size(), 1u);
                EXPECT_NE(reports.boxes[0].first.find("notes.txt"), wxString::npos);
                EXPECT_NE(reports.boxes[0].first.find("missing.jpg"), wxString::npos);
                EXPECT_NE(reports.boxes[0].first.find(wxString::FromUTF8("gon\uFFFD.jpg")), wxString::npos)
                    << reports.boxes[0].first;
            }),
        0);
}

// Older disks and archives hold names in other encodings: such a file opens by its bytes, and its
// name shows with the bytes that are no text replaced.
TEST_F(LumoraAppTest, AFileNameThatIsNotUtf8Opens)
{
    const std::string photo = home.Photo("caf\xe9.jpg");
    EXPECT_EQ(Run({photo},
                  [&](LumoraApp& app)
                  {
                      ASSERT_EQ(app.Host()->ImageCount(), 1);
                      EXPECT_EQ(app.Host()->GetImagePath(), photo);
                      const Preview* preview = app.MainWindow()->GetPreview();
                      EXPECT_TRUE(
                          HandleEventsUntil([preview] { return !preview->Painter().GetTitle().empty(); }));
                      EXPECT_EQ(preview->Painter().GetTitle(), wxString::FromUTF8("caf\uFFFD.jpg"));
                  }),
              0);
}

// Whether the window has decoded it yet depends on how soon it was shown: only the probe's
// findings are certain.
TEST_F(LumoraAppTest, TheFirstImageIsCurrentWithWhatItsProbeRead)
{
    const std::string photo = home.Photo("a.jpg");
    EXPECT_EQ(Run({photo},
                  [&](LumoraApp& app)
                  {
                      EXPECT_EQ(app.Host()->ImageCount(), 1);
                      EXPECT_EQ(app.Host()->GetImagePath(), photo);
                      int32_t width = 0, height = 0;
                      double iso = 0;
                      std::string name, model;
                      app.Host()->GetImageInfo(&name, &iso, &model, &width, &height);
                      EXPECT_EQ(name, "a.jpg");
                      EXPECT_EQ(width, 640);
                      EXPECT_EQ(height, 480);
                      EXPECT_EQ(iso, 400);
                  }),
              0);
}

// A photo whose EXIF lies past what the window's read of its head passes over: its load finds the
// EXIF and shows the photo upright, and the caption beside its name describes it so, with its ISO
// and camera.
TEST_F(LumoraAppTest, TheCaptionDescribesAPhotoTurnedByAFarExif)
{
    const std::string photo = (home.Root() / "photos" / "turned.jpg").string();
    imaging::testing::WriteJpeg(photo, {.width = 640, .height = 480});
    imaging::testing::AddMetadata(photo, {.orientation = 6});
    imaging::testing::PutExifBehindSegments(photo, 300'000);
    EXPECT_EQ(
        Run({photo},
            [&](LumoraApp& app)
            {
                const Preview* preview = app.MainWindow()->GetPreview();
                const wxString caption = FormatImageInfo("400", "Lumora Test Camera", wxSize(480, 640));
                EXPECT_TRUE(HandleEventsUntil([&] { return preview->Painter().GetSecondTitle() == caption; }))
                    << preview->Painter().GetSecondTitle();
                EXPECT_EQ(preview->Painter().GetTitle(), "turned.jpg");
                EXPECT_EQ(GetRecordImageSize(app.Host()->Record()).width, 480) << "shown upright";
            }),
        0);
}

TEST_F(LumoraAppTest, EveryTextOfTheWindowsIsBuiltIn)
{
    const std::string photo = home.Photo("a.jpg");
    Run({photo},
        [&](LumoraApp& app)
        {
            std::vector<std::string> keys;
            CollectUntranslated(app.MainWindow(), keys);
            auto* settings = new SettingsDialog(app.MainWindow());
            CollectUntranslated(settings, keys);
            settings->Destroy();
            auto* notice = new UpdateNotificationDialog(app.MainWindow(), "https://example.org");
            CollectUntranslated(notice, keys);
            notice->Destroy();
            EXPECT_EQ(keys, std::vector<std::string>{});
        });
}

// A modal dialog may hold pointers into the open images: a path handed over meanwhile is taken,
// and joins the images once the dialog has closed.
TEST_F(LumoraAppTest, APathHandedOverDuringAModalDialogJoinsWhenItCloses)
{
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    Run({first},
        [&](LumoraApp& app)
        {
            // Shown and idle, the window answers a hand-over at once.
            ASSERT_TRUE(HandleEventsUntil(
                [&app]
                {
                    return app.Host()->ImageLoaded() &&
                           !TestView(app.MainWindow()).GetImageRun().IsLoadInProgress() &&
                           !TestView(app.MainWindow()).IsWorkerBusy();
                }));
            Ended ended;
            int countWhileOpen = -1;
            wxDialog question(app.MainWindow(), wxID_ANY, "question");
            question.CallAfter(
                [&]
                {
                    ended = StartAgain({second}, home.Root() / "err.txt");
                    countWhileOpen = app.Host()->ImageCount();
                    question.EndModal(wxID_OK);
                });
            question.ShowModal();
            EXPECT_EQ(ended.exitCode, 0) << ended.err;
            EXPECT_EQ(countWhileOpen, 1);
            wxTheApp->ProcessIdle();
            ASSERT_EQ(app.Host()->ImageCount(), 2);
            EXPECT_EQ(app.Host()->Images()[1]->path, second);
        });
}

// A second start ends without a window: 0 when the running window took every path, else 1
// naming the ones it did not take. The running window reports a file it cannot open.
TEST_F(LumoraAppTest, ASecondStartHandsItsPathsOverAndEnds)
{
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const std::string missing = (home.Root() / "missing.jpg").string();
    Run({first},
        [&](LumoraApp& app)
        {
            RIRHostDialog* window = app.MainWindow();
            MessageBoxWatch reports(window);
            Ended ended = StartAgain({second}, home.Root() / "err.txt");
            EXPECT_EQ(ended.exitCode, 0) << ended.err;
            EXPECT_EQ(app.Host()->ImageCount(), 2);
            EXPECT_EQ(wxTopLevelWindows.size(), 1u);

            EXPECT_TRUE(reports.boxes.empty());

            const fs::path folder = home.Root() / "photos";
            for (const std::string& unopenable : {missing, folder.string()})
            {
                ended = StartAgain({unopenable}, home.Root() / "err.txt");
                EXPECT_EQ(ended.exitCode, 1);
                EXPECT_NE(ended.err.find(unopenable), std::string::npos) << ended.err;
                EXPECT_TRUE(HandleEventsUntil([&] { return !reports.boxes.empty(); })) << unopenable;
                ASSERT_EQ(reports.boxes.size(), 1u);
                EXPECT_NE(reports.boxes[0].first.find(fs::path(unopenable).filename().string()),
                          wxString::npos)
                    << reports.boxes[0].first;
                reports.boxes.clear();
                EXPECT_EQ(app.Host()->ImageCount(), 2);
            }
        });
}

// A stop that came before the program existed (here, before its entry) ends the start before it
// makes its window, its lock or a working copy; a stop lost on the way would let the window show.
TEST_F(LumoraAppTest, AStopBeforeTheWindowEndsTheStartWithoutOne)
{
    const std::string photo = home.Photo("a.jpg");
    ListenForStopSignals();
    std::raise(SIGTERM);
    bool windowShown = false;
    EXPECT_EQ(Run({photo}, [&](LumoraApp& app) { windowShown = app.MainWindow() != nullptr; }), 0);
    EXPECT_FALSE(windowShown);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
    std::error_code none;
    for (const auto& entry : fs::recursive_directory_iterator(home.Root() / "instance", none))
        EXPECT_TRUE(entry.is_directory() || (entry.is_regular_file() && fs::is_empty(entry.path())))
            << "left behind: " << entry.path();
}

// A stop that comes while the window is being made (here, at its first event) ends the start
// without the window ever showing: it closes unseen, and leaves nothing behind.
TEST_F(LumoraAppTest, AStopWhileTheWindowIsMadeEndsTheStartWithoutShowingIt)
{
    class StopWhileMade : public wxEventFilter
    {
    public:
        int FilterEvent(wxEvent& event) override
        {
            if (dynamic_cast<RIRHostDialog*>(event.GetEventObject()) == nullptr)
                return Event_Skip;
            if (!stopped)
            {
                stopped = true;
                std::raise(SIGTERM);
            }
            if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
                shown = true;
            return Event_Skip;
        }
        bool stopped = false;
        bool shown = false;
    } filter;
    const std::string photo = home.Photo("a.jpg");
    ListenForStopSignals();
    wxEvtHandler::AddFilter(&filter);
    EXPECT_EQ(Run({photo}, [](LumoraApp&) {}), 0);
    wxEvtHandler::RemoveFilter(&filter);
    EXPECT_TRUE(filter.stopped);
    EXPECT_FALSE(filter.shown);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}

// A stop signal does not wait for a question to be answered: it answers Cancel, then cancels.
TEST_F(LumoraAppTest, AStopSignalAnswersAnOpenQuestionAndCancels)
{
    const std::string photo = home.Photo("a.jpg");
    const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(photo);
    Run({photo},
        [&](LumoraApp& app)
        {
            wxDialog question(nullptr, wxID_ANY, "question");
            question.CallAfter([] { std::raise(SIGTERM); });
            EXPECT_EQ(question.ShowModal(), wxID_CANCEL);
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
        });
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}

// A stop signal ends the program from any dialog, however deep in the loops of others: each is
// answered as Cancel would, the innermost first, none twice, and no toolkit assertion comes.
using InsideLoop = std::function<void()>;
// Shows dialogs modally, one in the loop of the other, and runs the step inside the innermost.
using NestedDialogs = std::function<void(RIRHostDialog&, const InsideLoop&)>;

struct NestedDialogsCase
{
    const char* name;
    NestedDialogs open;
};

// Shows a dialog by `show`, which returns once it has closed, running `inside` within its loop.
void ShowWith(const InsideLoop& inside, const std::function<void()>& show)
{
    wxTheApp->CallAfter(inside);
    show();
}

void SendCommand(wxWindow& window, wxEventType type, int id, const wxString& text = {})
{
    wxCommandEvent command(type, id);
    command.SetEventObject(&window);
    command.SetString(text);
    window.GetEventHandler()->ProcessEvent(command);
}

void OpenSettings(RIRHostDialog& window, const InsideLoop& inside)
{
    ShowWith(inside, [&] { SendCommand(window, wxEVT_BUTTON, RIRHostDialogId::Settings); });
}

// As when the update checker found an update while the settings were open.
void OpenNoticeOverSettings(RIRHostDialog& window, const InsideLoop& inside)
{
    OpenSettings(window,
                 [&window, inside]
                 {
                     ShowWith(inside,
                              [&]
                              {
                                  SendCommand(window, wxEVT_COMMAND_ENTER, RIRHostDialogId::UpdateAvailable,
                                              "https://example.org/update");
                              });
                 });
}

// Open web without a browser: the error gives the address.
void OpenErrorOverNotice(RIRHostDialog& window, const InsideLoop& inside)
{
    OpenNoticeOverSettings(window,
                           [inside]
                           {
                               for (wxWindow* top : wxTopLevelWindows)
                                   if (auto* notice = dynamic_cast<UpdateNotificationDialog*>(top);
                                       notice != nullptr && notice->IsModal())
                                       ShowWith(inside,
                                                [notice] { SendCommand(*notice, wxEVT_BUTTON, wxID_OK); });
                           });
}

// The Settings dialog, open or closed and not yet deleted; null when there is none.
SettingsDialog* ExistingSettings()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<SettingsDialog*>(top))
            return dialog;
    return nullptr;
}

// Closed by Cancel just before the stop, as the X server's late notice that Settings were mapped
// arrives: the toolkit marks them shown again while they wait for their deletion.
void CloseSettingsAsTheirMappingIsNoted(RIRHostDialog& window, const InsideLoop& inside)
{
    OpenSettings(window, [&] { SendCommand(*ExistingSettings(), wxEVT_BUTTON, wxID_CANCEL); });
    ASSERT_NE(ExistingSettings(), nullptr) << "closed, not yet deleted";
    ExistingSettings()->wxWindowBase::Show(true);
    inside();
}

// OK in Settings over a write-protected settings file: the box that tells the save failed.
void OpenSettingsSaveFailure(RIRHostDialog& window, const InsideLoop& inside)
{
    fs::permissions(platform::config::SettingsConfigPath(), fs::perms(0444));
    OpenSettings(window, [inside]
                 { ShowWith(inside, [] { SendCommand(*ExistingSettings(), wxEVT_BUTTON, wxID_OK); }); });
}

// The window closed over a write-protected settings file: the box that tells its last save failed.
void CloseOverWriteProtectedSettings(RIRHostDialog& window, const InsideLoop& inside)
{
    fs::permissions(platform::config::SettingsConfigPath(), fs::perms(0444));
    window.SetSize(window.GetSize() + wxSize(40, 30)); // a change to save
    bool ran = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   if (ran || dynamic_cast<MessageDialog*>(InnermostModalDialog()) == nullptr)
                       return;
                   ran = true;
                   inside();
               });
    watch.Start(10);
    window.Close();
    EXPECT_TRUE(HandleEventsUntil([&ran] { return ran; })) << "the box shows";
}

void OpenDeletePointsQuestion(RIRHostDialog& window, const InsideLoop& inside)
{
    ShowWith(inside,
             [&]
             {
                 EXPECT_NE(AskQuestion(&window, Localize("@RIRHost.WarningsErrors.WarningDelCP"),
                                       "ShowWarningDelCP", true),
                           wxID_YES);
             });
}

void OpenMessageOverMessage(RIRHostDialog& window, const InsideLoop& inside)
{
    ShowWith([&window, inside] { ShowWith(inside, [&] { ShowError(&window, "second"); }); },
             [&] { ShowError(&window, "first"); });
}

std::vector<std::string> assertions;

void NoteAssertion(const wxString& file, int line, const wxString&, const wxString& condition,
                   const wxString& message)
{
    assertions.push_back((file + ":" + std::to_string(line) + " " + condition + " " + message).utf8_string());
}

class StopInNestedDialogsTest : public LumoraAppTest, public ::testing::WithParamInterface<NestedDialogsCase>
{
};

TEST_P(StopInNestedDialogsTest, AStopSignalAnswersEveryDialogInnermostFirstAndCancels)
{
    const FakeBrowser noBrowser(false);
    const std::string photo = home.Photo("a.jpg");
    const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(photo);
    assertions.clear();
    const wxAssertHandler_t previous = wxSetAssertHandler(NoteAssertion);
    bool stopped = false;
    Run({photo},
        [&](LumoraApp& app)
        {
            GetParam().open(*app.MainWindow(),
                            [&stopped]
                            {
                                stopped = true;
                                std::raise(SIGTERM);
                            });
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
        });
    wxSetAssertHandler(previous);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(assertions, std::vector<std::string>());
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
    EXPECT_EQ(WorkingCopies(), std::vector<fs::path>()) << "working copies left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, StopInNestedDialogsTest,
    ::testing::Values(NestedDialogsCase{"Settings", OpenSettings},
                      NestedDialogsCase{"NoticeOverSettings", OpenNoticeOverSettings},
                      NestedDialogsCase{"ErrorOverNotice", OpenErrorOverNotice},
                      NestedDialogsCase{"SettingsClosedAsTheirMappingIsNoted",
                                        CloseSettingsAsTheirMappingIsNoted},
                      NestedDialogsCase{"DeletePointsQuestion", OpenDeletePointsQuestion},
                      NestedDialogsCase{"MessageOverMessage", OpenMessageOverMessage},
                      NestedDialogsCase{"SettingsSaveFailure", OpenSettingsSaveFailure},
                      NestedDialogsCase{"SettingsSaveFailureAtClose", CloseOverWriteProtectedSettings}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedSettingsSaveCase
{
    const char* name;
    bool okInSettings; // else the first save is the window's as it closes
};

class RefusedSettingsSaveTest : public LumoraAppTest,
                                public ::testing::WithParamInterface<RefusedSettingsSaveCase>
{
};

// A settings file that refuses its save is told of in our own box, once, naming the file, its cause
// and how long the changes last: at OK in Settings, or else as the window closes, before it goes.
// The later saves fail alike and show nothing more, and the file stays as it was.
TEST_P(RefusedSettingsSaveTest, IsToldOnceInOurOwnBox)
{
    const std::string photo = home.Photo("a.jpg");
    const fs::path settings = platform::config::SettingsConfigPath();
    const std::string kept = ReadText(settings);
    fs::permissions(settings, fs::perms(0444));
    Run({photo},
        [&](LumoraApp& app)
        {
            RIRHostDialog* window = app.MainWindow();
            MessageBoxWatch reports(window);
            if (GetParam().okInSettings)
            {
                OpenSettings(*window, [] { SendCommand(*ExistingSettings(), wxEVT_BUTTON, wxID_OK); });
                EXPECT_EQ(reports.boxes.size(), 1u) << "told at OK";
            }
            else
                window->SetSize(window->GetSize() + wxSize(40, 30)); // a change to save
            window->Close();
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
            window = nullptr;
            ASSERT_EQ(reports.boxes.size(), 1u) << "told once";
            wxString text = reports.boxes[0].first;
            text.Replace("\n", " "); // as wrapped to the box
            for (const char* part : {"The settings could not be saved.", "lumora2-standalone.conf",
                                     "write-protected", "kept only until Lumora ends"})
                EXPECT_NE(text.find(part), wxString::npos) << part << " in " << text;
        });
    EXPECT_EQ(ReadText(settings), kept);
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedSettingsSaveTest,
                         ::testing::Values(RefusedSettingsSaveCase{"OkInSettings", true},
                                           RefusedSettingsSaveCase{"WindowClosed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits the loaded photo and presses OK until the writer asks about it, as it does about a
// write-protected file; the writer, null when it never asks.
ZizadedeProgressBar* EditAndSaveUntilTheWriterAsks(LumoraApp& app)
{
    RIRHostDialog* window = app.MainWindow();
    if (!HandleEventsUntil(
            [&]
            {
                return app.Host()->ImageLoaded() && !TestView(window).GetImageRun().IsLoadInProgress() &&
                       !TestView(window).IsWorkerBusy();
            }))
        return nullptr;
    TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(1, false)->SetValue(20, true,
                                                                                               true);
    ZizadedeProgressBar* writer = nullptr;
    HandleEventsUntil(
        [&]
        {
            if (!window->IsFinishing())
                SendCommand(*window, wxEVT_BUTTON, wxID_OK);
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* asking = dynamic_cast<ZizadedeProgressBar*>(top);
                    asking != nullptr && asking->IsShown() && asking->GetErrorText()->IsShown())
                    writer = asking;
            return writer != nullptr;
        });
    return writer;
}

// A stop signal while the writer asks about a write-protected file: the file is skipped, the report
// of what was not saved that follows is answered too, and the program cancels.
TEST_F(LumoraAppTest, AStopSignalAnswersTheWritersQuestionAndTheReportAfterIt)
{
    const std::string photo = home.Photo("a.jpg");
    const std::vector<uint8_t> bytes = imaging::testing::ReadBytes(photo);
    fs::permissions(photo, fs::perms::owner_read);
    Run({photo},
        [&](LumoraApp& app)
        {
            ASSERT_NE(EditAndSaveUntilTheWriterAsks(app), nullptr);
            std::raise(SIGTERM);
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
        });
    fs::permissions(photo, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(imaging::testing::ReadBytes(photo), bytes);
    EXPECT_TRUE(home.WorkingCopiesGone()) << "working copies left behind";
}

// OK over a write-protected photo and a write-protected settings file, the photo skipped: the
// settings' failure waits through the writer and its report, is told once the window edits again,
// and not again as it closes.
TEST_F(LumoraAppTest, ASettingsSaveFailureOfAnOkThatGaveUpIsToldOnceTheWindowEditsAgain)
{
    const std::string photo = home.Photo("a.jpg");
    fs::permissions(photo, fs::perms::owner_read);
    fs::permissions(platform::config::SettingsConfigPath(), fs::perms(0444));
    Run({photo},
        [&](LumoraApp& app)
        {
            RIRHostDialog* window = app.MainWindow();
            MessageBoxWatch reports(window);
            window->SetSize(window->GetSize() + wxSize(40, 30)); // a change to save
            ZizadedeProgressBar* writer = EditAndSaveUntilTheWriterAsks(app);
            ASSERT_NE(writer, nullptr);
            EXPECT_TRUE(reports.boxes.empty()) << "nothing between the user and the writer's question";
            SendCommand(*writer, wxEVT_BUTTON, ZizadedeProgressBar::ID_SKIP);
            ASSERT_TRUE(
                HandleEventsUntil([&] { return reports.boxes.size() >= 2 && !window->IsFinishing(); }));
            EXPECT_EQ(reports.boxes[1].first.find("The settings could not be saved."), 0u)
                << reports.boxes[1].first;
            window->Close();
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
            window = nullptr;
            EXPECT_EQ(reports.boxes.size(), 2u) << "told once";
        });
    fs::permissions(photo, fs::perms::owner_read | fs::perms::owner_write);
}

// The space bar and the modifiers reach the main preview wherever they are pressed, until the
// window goes.
TEST_F(LumoraAppTest, KeysReachThePreviewWhileTheWindowLives)
{
    const std::string photo = home.Photo("a.jpg");
    Run({photo},
        [&](LumoraApp& app)
        {
            auto key = [&app](wxEventType type, int code)
            {
                wxKeyEvent event(type);
                event.m_keyCode = code;
                app.FilterEvent(event);
            };
            Preview* preview = app.MainWindow()->GetPreview();
            const PreviewTool idle = preview->Tools().GetActiveTool();
            key(wxEVT_KEY_DOWN, WXK_SPACE);
            const PreviewTool panning = preview->Tools().GetActiveTool();
            EXPECT_NE(panning, idle);
            key(wxEVT_KEY_DOWN, WXK_SPACE); // auto-repeat
            EXPECT_EQ(preview->Tools().GetActiveTool(), panning);
            key(wxEVT_KEY_UP, WXK_SPACE);
            EXPECT_EQ(preview->Tools().GetActiveTool(), idle);

            app.MainWindow()->Destroy();
            wxTheApp->ProcessIdle(); // deletes the window
            EXPECT_EQ(app.MainWindow(), nullptr);
            key(wxEVT_KEY_DOWN, WXK_SPACE);
        });
}

// Once OK has begun writing nothing may join the images: a second start waits, the photo's file
// untouched, for as long as the running instance holds on after its Save, and then opens the
// photo in a window of its own.
TEST_F(LumoraAppTest, APhotoHandedOverDuringTheSaveOpensOnceTheRunningInstanceHasClosed)
{
    const std::string first = home.Photo("a.jpg");
    const std::string second = home.Photo("b.jpg");
    const std::vector<uint8_t> secondBytes = imaging::testing::ReadBytes(second);
    const fs::path output = home.Root() / "second.out";
    std::unique_ptr<ChildProcess> again;
    Run({first},
        [&](LumoraApp& app)
        {
            // OK is taken once the image is on show; the window may close soon after.
            auto finishing = [&app]
            { return app.MainWindow() == nullptr || app.MainWindow()->IsFinishing(); };
            ASSERT_TRUE(HandleEventsUntil(
                [&]
                {
                    if (finishing())
                        return true;
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(app.MainWindow());
                    app.MainWindow()->GetEventHandler()->ProcessEvent(ok);
                    return finishing();
                }));

            // This instance holds on, finishing, until the test lets it end.
            again =
                std::make_unique<ChildProcess>(std::vector<std::string>{LUMORA_EXECUTABLE, second}, output);
            EXPECT_TRUE(HandleEventsUntil(
                [&] { return ReadText(output).find("writing its images") != std::string::npos; }))
                << ReadText(output);
            EXPECT_FALSE(again->ExitCode()) << ReadText(output);
            EXPECT_EQ(app.Host()->ImageCount(), 1);

            // The window closes itself once written.
            EXPECT_TRUE(HandleEventsUntil([&app] { return app.MainWindow() == nullptr; }));
        });
    ASSERT_TRUE(again);
    EXPECT_EQ(imaging::testing::ReadBytes(second), secondBytes);

    // Now the first instance, the second start opens the photo: its working copy is made, and
    // its window goes idle once the photo is shown.
    const auto idle = [] { return Count(ReadText(PerformanceLogPath()), "Start Idle"); };
    const std::size_t idleBefore = idle();
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            const std::vector<fs::path> copies = WorkingCopies();
            return copies.size() == 1 && imaging::testing::ReadBytes(copies[0].string()) == secondBytes;
        }))
        << ReadText(output);
    // Shown, or ended early: the check after it tells the two apart.
    EXPECT_TRUE(WaitUntil([&] { return idle() > idleBefore || again->ExitCode(); })) << ReadText(output);
    EXPECT_FALSE(again->ExitCode()) << ReadText(output);
    kill(again->Pid(), SIGTERM);
    EXPECT_EQ(again->Wait(kPatience), 0) << ReadText(output);
}
} // namespace
