/*
 * Tests LoadFailureMessage, which picks a localized text by error code and by the number of names
 * and shortens long names in their middle. Also tests LoadFailureReport, which gathers the file
 * names of images that failed to load. The report hands out one message, either at once or after
 * the load ends.
 */
#include <gtest/gtest.h>

#include "host/ImageLoadError.h"
#include "mainwindow/LoadFailureReport.h"
#include "widgets/loc/Localize.h"

namespace
{
class LoadFailureReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateLocalization("en", "us", "", true);
        // Single-name texts fill %fileName, GeneralMulti fills %fileList, and NoWIC takes no name.
        LoadLocalizationText(R"(<localization><key name="WarningsErrors"><key name="LoadFailed">
          <key name="General"><language regioncode="en:us">general %fileName</language></key>
          <key name="GeneralMulti"><language regioncode="en:us">several: %fileList</language></key>
          <key name="Memory"><language regioncode="en:us">memory %fileName</language></key>
          <key name="Access"><language regioncode="en:us">access %fileName</language></key>
          <key name="FileFormat"><language regioncode="en:us">format %fileName</language></key>
          <key name="ColorMode"><language regioncode="en:us">mode %fileName</language></key>
          <key name="Transparency"><language regioncode="en:us">transparency %fileName</language></key>
          <key name="NoRoomForCopy"><language regioncode="en:us">no room %fileName</language></key>
          <key name="OverMemoryBudget"><language regioncode="en:us">more memory %fileName</language></key>
          <key name="NotAFile"><language regioncode="en:us">not a file %fileName</language></key>
          <key name="NameTooLong"><language regioncode="en:us">too long %fileName, so</language></key>
          <key name="CopyWontFit"><language regioncode="en:us">no free space %fileName</language></key>
          <key name="NoWIC"><language regioncode="en:us">no imaging</language></key>
          </key></key></localization>)",
                             "@RIRHost");
    }
    void TearDown() override { DestroyLocalization(); }
};

TEST_F(LoadFailureReportTest, TheMessageFollowsTheCodeAndTheNumberOfNames)
{
    // Each list is built from a count and a pointer to its first name.
    const wxArrayString one(1, std::vector<wxString>{"a.jpg"}.data());
    const wxArrayString three(3, std::vector<wxString>{"a.jpg", "b.tif", "c.png"}.data());
    const struct
    {
        const wxArrayString& names;
        int code;
        const char* message;
    } cases[] = {
        {one, ImageLoadOutOfMemory, "memory a.jpg"},
        {one, ImageLoadAccess, "access a.jpg"},
        {one, ImageLoadFileFormat, "format a.jpg"},
        {one, ImageLoadColourMode, "mode a.jpg"},
        {one, ImageLoadTransparency, "transparency a.jpg"},
        {one, ImageLoadNoRoomForCopy, "no room a.jpg"},
        {one, ImageLoadOverMemoryBudget, "more memory a.jpg"},
        {one, ImageLoadNotAFile, "not a file a.jpg"},
        {one, ImageLoadNameTooLong, "too long a.jpg, so"},
        {one, ImageLoadCopyWontFit, "no free space a.jpg"},
        {one, ImageLoadGeneral, "general a.jpg"},
        {one, 99, "general a.jpg"},
        {three, ImageLoadFileFormat, "several: a.jpg\nb.tif\nc.png"},
        {three, ImageLoadNoImaging, "no imaging"},
        {one, ImageLoadNoImaging, "no imaging"},
    };
    // An unknown code such as 99 gets the General text; three names give the GeneralMulti text
    // with one name per line; NoImaging ignores the names whatever their count.
    for (const auto& c : cases)
        EXPECT_EQ(LoadFailureMessage(c.names, c.code), c.message) << c.code;
}

// However long a name, the reason after it shows: the name keeps its beginning and its end.
TEST_F(LoadFailureReportTest, ALongNameIsShortenedInItsMiddle)
{
    const auto named = [](const wxString& name) { return wxArrayString(1, &name); };
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    // 196 characters plus ".jpg" make 200, which are kept whole.
    const wxString fits = wxString('a', 196) + ".jpg";
    const wxString over = "b" + wxString('x', 196) + ".jpg";
    const wxString huge = "c" + wxString('x', 131000) + ".jpg";
    const struct
    {
        const char* what;
        wxArrayString names;
        wxString message;
    } cases[] = {
        {"a name that fits", named(fits), "too long " + fits + ", so"},
        {"one character over", named(over),
         "too long b" + wxString('x', 99) + ellipsis + wxString('x', 95) + ".jpg, so"},
        {"131,000 characters", named(huge),
         "too long c" + wxString('x', 99) + ellipsis + wxString('x', 95) + ".jpg, so"},
    };
    for (const auto& c : cases)
    {
        const wxString message = LoadFailureMessage(c.names, ImageLoadNameTooLong);
        EXPECT_EQ(message, c.message) << c.what;
        // Whatever the length, the message grows by at most 200 characters over its fixed text.
        EXPECT_LE(message.length(), wxString("too long , so").length() + 200) << c.what;
    }

    wxArrayString hundred;
    for (int i = 0; i < 100; ++i)
        hundred.Add(wxString::Format("%02d", i) + wxString('x', 3996) + ".jpg");
    const wxString list = LoadFailureMessage(hundred, ImageLoadNameTooLong);
    EXPECT_TRUE(
        list.StartsWith("several: 00" + wxString('x', 98) + ellipsis + wxString('x', 95) + ".jpg\n01"));
    // Each of the 100 names takes at most 200 characters plus its newline.
    EXPECT_LE(list.length(), wxString("several: ").length() + 100 * 201);
}

TEST_F(LoadFailureReportTest, KeepsFileNamesOnlyAndShowsAReportDuringALoadOnceAfterIt)
{
    LoadFailureReport report;
    report.AddImageName("/tmp/photos/a\\b.jpg"); // a backslash is part of a Linux file name
    report.AddImageName("/tmp/photos/c.jpg");
    // During a load, Take only records the code and returns nothing; posting it again still leaves
    // one report.
    EXPECT_EQ(report.Take(ImageLoadFileFormat, true), std::nullopt);
    EXPECT_EQ(report.Take(ImageLoadFileFormat, true), std::nullopt); // posted twice: still one report
    // After the load the report comes once, with each name cut after its last slash, and the names
    // are cleared.
    EXPECT_EQ(report.TakeAfterLoad(), wxString("several: a\\b.jpg\nc.jpg"));
    EXPECT_EQ(report.TakeAfterLoad(), std::nullopt);
    EXPECT_TRUE(report.GetNames().IsEmpty());

    report.AddImageName("/tmp/photos/d.jpg");
    // Outside a load Take returns the message at once and clears the names, so a second Take finds
    // nothing.
    EXPECT_EQ(report.Take(ImageLoadAccess, false), wxString("access d.jpg"));
    EXPECT_EQ(report.Take(ImageLoadAccess, false), std::nullopt); // nothing left to report
    // NoImaging gives its text even with no names gathered.
    EXPECT_EQ(report.Take(ImageLoadNoImaging, false), wxString("no imaging"));
}
} // namespace
