/*
 * Drives the writer's progress dialog through a real GUI event loop and checks its texts, buttons,
 * layout and the files left on disk, both for a clean run and for each kind of fault. The fixture
 * starts GUI testing, loads an English localization whose strings are the exact ones the tests
 * compare against, and opens a frame to parent every dialog. Each test opens images through
 * WriterTest, sets a bright point, builds a dialog with MakeDialog and shows it. It then
 * alternates RunUntilStopped with clicks or events, reading the dialog at each stop, and destroys
 * the dialog itself at the end.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "host/ZizadedeProgressBar.h"
#include "host/tests/WriterTestSupport.h"
#include "platform/imaging/tests/AttributeFaults.h"
#include "platform/imaging/tests/FolderSyncFault.h"
#include "widgets/controls/ProgressBar.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/loc/Localize.h"
#include "widgets/tests/support/GuiTest.h"
#include "widgets/windows/StopAnswer.h"

namespace
{

// Every message and button label the tests compare against comes from here, so a changed text here
// needs the matching expectation changed too. The Retry button takes the Overwrite or Save label
// depending on the question, and %file is replaced by the file's bare name.
const char* const kTexts = R"loc(<localization>
  <key name="Processing">
    <key name="SingleImage"><key name="Progress"><language regioncode="en:us">Processing image</language></key></key>
    <key name="Retry"><key name="Label"><language regioncode="en:us">Retry</language></key></key>
    <key name="Skip"><key name="Label"><language regioncode="en:us">Skip</language></key></key>
    <key name="Overwrite"><key name="Label"><language regioncode="en:us">Overwrite</language></key></key>
    <key name="WriteAnew"><key name="Label"><language regioncode="en:us">Save</language></key></key>
  </key>
  <key name="WarningsErrors">
    <key name="FileWriteProtected"><language regioncode="en:us">The file %file cannot be written.</language></key>
    <key name="FileChanged"><language regioncode="en:us">The file %file was changed.</language></key>
    <key name="FileDeleted"><language regioncode="en:us">The file %file was deleted.</language></key>
    <key name="FileWriteFailed"><language regioncode="en:us">The file %file was restored.</language></key>
    <key name="DeletedFileNotWritten"><language regioncode="en:us">The file %file is gone.</language></key>
    <key name="FileNotKnownOnDisk"><language regioncode="en:us">The file %file may not be on disk.</language></key>
    <key name="DiskFull"><language regioncode="en:us">The disk is full: %file is unchanged.</language></key>
    <key name="LinksNotKept"><language regioncode="en:us">The file %file has other names.</language></key>
    <key name="OwnerNotKept"><language regioncode="en:us">The file %file is another's.</language></key>
    <key name="OwnerRefused"><language regioncode="en:us">The owner of %file was refused.</language></key>
  </key>
</localization>)loc";

// Gives each test a started GUI, the localization above and a shown parent frame, on top of the
// images, callbacks and stores that WriterTest provides.
class WriterDialogTest : private GuiTestingStarted, public WriterTest
{
protected:
    // The order matters: GUI testing must be running before localization is created and a frame is
    // made, and ASSERT_TRUE abandons the test if it cannot start.
    void SetUp() override
    {
        ASSERT_TRUE(StartGuiTesting());
        CreateLocalization("en", "us", "", true);
        LoadLocalizationText(kTexts, "@RIRHost");
        frame = new wxFrame(nullptr, wxID_ANY, "writer");
        frame->Show();
    }
    // Destroy on a top-level window only schedules deletion, so pending events are run to delete
    // the frame before the localization is torn down.
    void TearDown() override
    {
        frame->Destroy();
        RunPendingEvents();
        DestroyLocalization();
    }

    // The dialog gets pointers to fixture members, so it must be destroyed before the fixture
    // ends; every test calls Destroy on it.
    ZizadedeProgressBar* MakeDialog()
    {
        return new ZizadedeProgressBar(frame, &callbacks, host.ImageCount(), host.Record(), registry.get(),
                                       &store, &host.Images());
    }

    // Lets the dialog step until it is hidden or shows an error.
    static void RunUntilStopped(ZizadedeProgressBar& dialog)
    {
        // The loop stops in two cases: the dialog hides once the run ends, and the error text
        // shows when the run is waiting for an answer.
        RunPendingEventsUntil([&dialog] { return !dialog.IsShown() || dialog.GetErrorText()->IsShown(); });
    }

    // The click goes to the button's own handler, as a real click would, and then the run is
    // stepped on to its next stop.
    static void ClickButton(ZizadedeProgressBar& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog.GetButton(id)->GetEventHandler()->ProcessEvent(click);
        RunUntilStopped(dialog);
    }

    // Owned by wxWidgets once created; TearDown destroys it.
    wxFrame* frame = nullptr;
};

TEST_F(WriterDialogTest, RunsEveryImageAndEndsWithOk)
{
    Open({Jpeg("photo.jpg", 64, 48)});
    SetBrightPoint(20, 20);
    ZizadedeProgressBar* dialog = MakeDialog();
    // 330 by 102 is the size without an error row; the read-only test relies on this height
    // growing when a question is shown.
    EXPECT_EQ(dialog->GetSize(), wxSize(330, 102));
    dialog->Show();
    RunUntilStopped(*dialog);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZizadedeProgressBar::ID_OK);
    EXPECT_TRUE(dialog->GetResult());
    // One image of one finished leaves the bar full.
    EXPECT_EQ(dialog->GetProgressBar()->GetValue(), 1.0);
    EXPECT_EQ(dialog->GetStatusText(), "Processing image");

    // The status line sits above the bar, light on the dark background.
    const wxImage painted = PaintControl(*dialog);
    // Counts pixels with a red channel above 100 in the 30 rows just above the bar, across its
    // width. For example, with bar.y = 60 it scans rows 30 to 59, and more than 20 such pixels
    // means the status line was painted light.
    const wxRect bar = dialog->GetProgressBar()->GetRect();
    int light = 0;
    for (int y = bar.y - 30; y < bar.y; ++y)
        for (int x = bar.x; x < bar.GetRight(); ++x)
            light += PixelAt(painted, x, y).Red() > 100;
    EXPECT_GT(light, 20);
    dialog->Destroy();
}

TEST_F(WriterDialogTest, AReadOnlyFileShowsRetryAndSkipAndEscapeDoesNothing)
{
    const std::string path = Jpeg("R&D photo.jpg", 64, 48); // shown as it is, not as a mnemonic
    Open({path});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> original = fixtures::ReadBytes(path);
    // With owner read permission only, the save cannot open the file, which brings up the "cannot
    // be written" question.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ZizadedeProgressBar* dialog = MakeDialog();
    dialog->Show();

    // Neither Escape nor a close request ends the run.
    SendKey(dialog, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    dialog->Close();
    RunUntilStopped(*dialog);
    // ASSERT rather than EXPECT, because every later check reads the question's controls.
    ASSERT_TRUE(dialog->IsShown());
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->IsShown());
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());
    EXPECT_FALSE(dialog->GetButton(ZizadedeProgressBar::ID_OK)->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabelText(), "The file R&D photo.jpg cannot be written.");
    EXPECT_GT(dialog->GetSize().y, 102);
    const wxRect retry = dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->GetRect();
    const wxRect skip = dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->GetRect();
    // GetRight is inclusive, so adding 1 gives the first pixel past Retry; Skip must start 15
    // pixels after that.
    EXPECT_EQ(retry.GetRight() + 1 + 15, skip.x);
    // Skip's right edge sits 23 pixels inside the client area.
    EXPECT_EQ(skip.GetRight() + 1, dialog->GetClientSize().x - 23);

    ClickButton(*dialog, ZizadedeProgressBar::ID_SKIP);
    EXPECT_FALSE(dialog->IsShown());
    // A skipped image still ends the dialog with OK; only GetResult reports that not every image
    // was written.
    EXPECT_EQ(dialog->GetReturnCode(), ZizadedeProgressBar::ID_OK);
    EXPECT_FALSE(dialog->GetResult());
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(fixtures::ReadBytes(path), original);
    dialog->Destroy();
}

TEST_F(WriterDialogTest, AChangedFileAsksToOverwriteOrSkipAndOneNotKnownOnDiskIsTold)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    // The file is rewritten with a 40 by 30 image after opening, so the writer sees it as changed.
    fixtures::WriteBytes(path, fixtures::ReadBytes(Jpeg("other.jpg", 40, 30)));
    // The fault stays active for the rest of the test, so even the overwrite that succeeds is
    // reported as possibly not on disk.
    const fixtures::FolderSyncFault fault;
    ZizadedeProgressBar* dialog = MakeDialog();
    dialog->Show();

    RunUntilStopped(*dialog);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The file photo.jpg was changed.");
    EXPECT_EQ(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->GetLabel(), "Overwrite");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->IsShown());
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_RETRY);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The file photo.jpg may not be on disk.");
    // For a write that may not be on disk, OK is the only answer offered.
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_OK)->IsShown());
    EXPECT_FALSE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    // A write not known to be on disk still counts as written.
    EXPECT_TRUE(dialog->GetResult());
    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    // A width of 64 shows that the edited original was written, not the 40 by 30 replacement.
    EXPECT_EQ(written->Width(), 64u);
    dialog->Destroy();
}

// A file deleted behind our back is called deleted, never changed or restored: the one read
// already can be saved in its place, the one never read is given up.
TEST_F(WriterDialogTest, ADeletedFileIsToldAsDeleted)
{
    const std::vector<std::string> paths = {Jpeg("read.jpg", 64, 48), Jpeg("unread.jpg", 64, 48)};
    Open(paths);
    SetBrightPoint(20, 20);
    // Both files are removed after opening: read.jpg was loaded by Open, unread.jpg never was.
    for (const std::string& path : paths)
        std::filesystem::remove(path);
    ZizadedeProgressBar* dialog = MakeDialog();
    dialog->Show();

    RunUntilStopped(*dialog);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The file read.jpg was deleted.");
    EXPECT_EQ(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->GetLabel(), "Save");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_RETRY);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    // Saving read.jpg moves the run on to unread.jpg, which has nothing to save and only offers
    // OK.
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The file unread.jpg is gone.");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_OK)->IsShown());
    EXPECT_FALSE(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    // Index 0 was saved in its old place and index 1 was given up.
    EXPECT_EQ(dialog->GetRun().GetUnwrittenImages(), std::vector<int32_t>{1});
    EXPECT_TRUE(std::filesystem::exists(paths[0]));
    EXPECT_FALSE(std::filesystem::exists(paths[1]));
    dialog->Destroy();
}

// A full disk is told and taken as read; a file with another name is asked about, and without a
// yes it stays whole.
TEST_F(WriterDialogTest, AFullDiskIsToldAndAFileWithAnotherNameIsAskedAbout)
{
    const std::vector<std::string> paths = {Jpeg("full.jpg", 64, 48), Jpeg("linked.jpg", 64, 48)};
    // The hard link gives linked.jpg a second name, which brings up the "other names" question.
    ASSERT_EQ(link(paths[1].c_str(), (paths[1] + ".album").c_str()), 0);
    Open(paths);
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> linked = fixtures::ReadBytes(paths[1]);
    ZizadedeProgressBar* dialog = MakeDialog();
    {
        // The fault only lasts until the first stop, so only full.jpg meets a full disk.
        const fixtures::FileSyncFault full(ENOSPC);
        dialog->Show();
        RunUntilStopped(*dialog);
    }
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The disk is full: full.jpg is unchanged.");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_OK)->IsShown());
    // A full disk is only told; it offers no Retry.
    EXPECT_FALSE(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_OK);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The file linked.jpg has other names.");
    EXPECT_EQ(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->GetLabel(), "Overwrite");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());

    // Stopped from outside, the run skips the file rather than split it.
    wxCommandEvent stop(EVT_STOP_ASKED);
    // The stop event is sent straight to the dialog's handler while it waits on the linked file's
    // question.
    dialog->GetEventHandler()->ProcessEvent(stop);
    RunUntilStopped(*dialog);
    EXPECT_FALSE(dialog->IsShown());
    // Image 0 was lost to the full disk and image 1 to the stop.
    EXPECT_EQ(dialog->GetRun().GetUnwrittenImages(), (std::vector<int32_t>{0, 1}));
    // Both names still hold the original bytes, so the link was not split.
    EXPECT_EQ(fixtures::ReadBytes(paths[1]), linked);
    EXPECT_EQ(fixtures::ReadBytes(paths[1] + ".album"), linked);
    dialog->Destroy();
}

// The user's own file, whose owner the file system refuses to keep, is asked about as a refusal,
// with Overwrite and Skip as for another user's file.
TEST_F(WriterDialogTest, AnOwnersFileWhoseOwnerIsRefusedIsAskedAboutAsARefusal)
{
    const std::string path = Jpeg("photo.jpg", 64, 48);
    // Without a second group the refusal cannot be set up, so the test is skipped.
    if (!fixtures::PutInASecondGroupOfTheUser(path))
        GTEST_SKIP() << "the user has no second group";
    Open({path});
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> original = fixtures::ReadBytes(path);
    // Makes the file system refuse to keep the file's owner while the fault lives.
    const fixtures::OwnerRefusedFault refused;
    ZizadedeProgressBar* dialog = MakeDialog();
    dialog->Show();

    RunUntilStopped(*dialog);
    ASSERT_TRUE(dialog->GetErrorText()->IsShown());
    EXPECT_EQ(dialog->GetErrorText()->GetLabel(), "The owner of photo.jpg was refused.");
    EXPECT_EQ(dialog->GetButton(ZizadedeProgressBar::ID_RETRY)->GetLabel(), "Overwrite");
    EXPECT_TRUE(dialog->GetButton(ZizadedeProgressBar::ID_SKIP)->IsShown());
    // No OK: the question must be answered with Overwrite or Skip.
    EXPECT_FALSE(dialog->GetButton(ZizadedeProgressBar::ID_OK)->IsShown());

    ClickButton(*dialog, ZizadedeProgressBar::ID_SKIP);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->GetResult());
    // After Skip the file keeps its original bytes.
    EXPECT_EQ(fixtures::ReadBytes(path), original);
    dialog->Destroy();
}

} // namespace
