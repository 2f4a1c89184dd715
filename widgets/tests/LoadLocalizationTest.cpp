/*
 * Checks how a Localization table reads its XML, and how the process-wide loading functions treat
 * repeated, file-based and faulty documents. The first five tests load literal documents into a
 * table for "en" and "us" under the prefix "@T" and read them back with Translate, which returns
 * the key itself when nothing was entered. The rest use CreateLocalization, LoadLocalizationText
 * and Localize on the shared table, which LocalizationTest tears down after each test.
 */
#include "LocalizationFixture.h"

#include "widgets/loc/CommonCtrlTexts.h"
#include "widgets/loc/Localization.h"
#include "widgets/loc/Localize.h"

namespace
{
const char* const kOkKey = "@CommonCtrl.DialogButtons.OK.Label";

// Wraps the text in the nesting that kOkKey names below "@CommonCtrl", so loading it under that
// prefix enters that one key for en:us.
std::string OkDocument(const std::string& text)
{
    return "<localization><key name='DialogButtons'><key name='OK'><key name='Label'>"
           "<language regioncode='en:us'>" +
           text + "</language></key></key></key></localization>";
}

// Reads kOkKey back after the load, so a rejected file shows as the key itself unless an earlier
// document entered it.
wxString LoadFile(const std::filesystem::path& file)
{
    LoadLocalizationFile(wxString(file.string()), "@CommonCtrl");
    return Localize(kOkKey);
}
} // namespace

TEST(LocalizationLoad, KeysNestedAfterTheMatchingLanguageAreNotEntered)
{
    Localization table("en", "us", true);
    // In "Before" the nested key comes ahead of the key's own text and is entered; in "After" it
    // follows the matching text.
    ASSERT_TRUE(table.Load(R"(<localization>
        <key name="Before"><key name="Inner"><language regioncode="en:us">inner</language></key>
            <language regioncode="en:us">outer</language></key>
        <key name="After"><language regioncode="en:us">outer</language>
            <key name="Inner"><language regioncode="en:us">inner</language></key></key>
      </localization>)",
                           "@T"));
    EXPECT_EQ(table.Translate("@T.Before"), "outer");
    EXPECT_EQ(table.Translate("@T.Before.Inner"), "inner");
    EXPECT_EQ(table.Translate("@T.After"), "outer");
    // Once a key's matching text has been read, the rest of that key is not walked, so the later
    // nested key stays absent.
    EXPECT_EQ(table.Translate("@T.After.Inner"), "@T.After.Inner");
}

TEST(LocalizationLoad, RegionCodesMatchInAnyCaseAndOnlyForTheTablesLanguageAndRegion)
{
    Localization table("en", "us", true);
    // Region codes compare without regard to case, texts for another region or language are
    // dropped, and of two matching texts in one key the first is kept.
    ASSERT_TRUE(table.Load(R"(<localization>
        <key name="Caps"><language regioncode="EN:US">caps</language></key>
        <key name="British"><language regioncode="en:gb">colour</language></key>
        <key name="German"><language regioncode="de:de">Farbe</language></key>
        <key name="First"><language regioncode="en:us">first</language><language regioncode="en:us">second</language></key>
      </localization>)",
                           "@T"));
    EXPECT_EQ(table.Translate("@T.Caps"), "caps");
    EXPECT_EQ(table.Translate("@T.British"), "@T.British");
    EXPECT_EQ(table.Translate("@T.German"), "@T.German");
    EXPECT_EQ(table.Translate("@T.First"), "first");
}

TEST(LocalizationLoad, ElementsWithoutTheirAttributeAndUnknownElementsArePassedOver)
{
    Localization table("en", "us", true);
    // The declaration, comment and processing instruction are passed over, and an attribute on the
    // root does not stop the load.
    ASSERT_TRUE(table.Load(R"(<?xml version="1.0"?><!-- comment --><localization version="2">
        <key><key name="Lost"><language regioncode="en:us">lost</language></key></key>
        <key name="Unnamed"><language>none</language><language regioncode="en:us">named</language></key>
        <other><key name="Hidden"><language regioncode="en:us">hidden</language></key></other>
        <?pi data?>
        <key name="Kept"><note>x</note><language regioncode="en:us">kept</language></key>
        <language regioncode="en:us">root text</language>
      </localization>)",
                           "@T"));
    // A language element straight under the root gives the prefix itself a text.
    EXPECT_EQ(table.Translate("@T"), "root text");
    // A key with no name is skipped with everything inside it, so the named key nested in it is
    // lost too.
    EXPECT_EQ(table.Translate("@T.Lost"), "@T.Lost");
    EXPECT_EQ(table.Translate("@T.Unnamed"), "named");
    // Keys inside an unknown element are not entered, while an unknown element inside a key, like
    // note in "Kept", does not stop that key.
    EXPECT_EQ(table.Translate("@T.Hidden"), "@T.Hidden");
    EXPECT_EQ(table.Translate("@T.Kept"), "kept");
}

TEST(LocalizationLoad, EntitiesOfTheDocumentsOwnDeclarationsAreExpanded)
{
    Localization table("en", "us", true);
    // The internal subset's entities are replaced in the attribute as well as in the text, so
    // regioncode matches, and the character reference is expanded too.
    ASSERT_TRUE(table.Load(R"(<!DOCTYPE localization [<!ENTITY app "Lumora"><!ENTITY which "en:us">]>
        <localization><key name="About"><language regioncode="&which;">About &app;&#x2026;</language></key>
      </localization>)",
                           "@T"));
    EXPECT_EQ(table.Translate("@T.About"), "About Lumora\xe2\x80\xa6");
}

TEST(LocalizationLoad, DocumentWithAnotherRootEntersNothing)
{
    Localization table("en", "us", true);
    // The root name is compared with case, so this root is rejected and Load returns false.
    EXPECT_FALSE(table.Load("<Localization><key name='A'><language regioncode='en:us'>a</language></key>"
                            "</Localization>",
                            "@T"));
    EXPECT_EQ(table.Translate("@T.A"), "@T.A");
    EXPECT_FALSE(table.Load("<other/>", "@T")); // its end follows the stop at once
}

TEST_F(LocalizationTest, TheDocumentLoadedFirstWins)
{
    CreateLocalization("en", "us", "", true);
    // The second load, with the same key and prefix, leaves the first text in place, whether the
    // prefix comes as a char pointer or as a wxString.
    LoadLocalizationText(OkDocument("first").c_str(), "@CommonCtrl");
    LoadLocalizationText(OkDocument("second").c_str(), wxString("@CommonCtrl"));
    EXPECT_EQ(Localize(kOkKey), "first");

    TemporaryFolder folder;
    EXPECT_EQ(LoadFile(folder.Write("later.loc", OkDocument("from a file"))), "first");
}

// The files' folders are taken as they are: a path with folders in it loads.
TEST_F(LocalizationTest, AFileOverridesTheBuiltInTexts)
{
    TemporaryFolder folder;
    CreateLocalization("en", "us", "", true);
    // Bytes ahead of the root element do not stop the file from loading.
    EXPECT_EQ(LoadFile(folder.Write("beside/loc/CommonCtrl.loc", "\xEF\xBB\xBFjunk" + OkDocument("Okay"))),
              "Okay");
    // Loaded second, the built-in texts keep the file's OK label but still add keys the file
    // lacks, such as the Cancel label.
    LoadLocalizationText(CommonCtrlLocalizationText(), "@CommonCtrl");
    EXPECT_EQ(Localize(kOkKey), "Okay");
    EXPECT_EQ(Localize("@CommonCtrl.DialogButtons.Cancel.Label"), "CANCEL");
}

TEST_F(LocalizationTest, FaultyFilesLeaveTheBuiltInTextsInPlace)
{
    // A long key name shared by many nested keys, each with a text: a small file, a huge table.
    std::string costly = "<localization><key name='" + std::string(16 * 1024, 'k') + "'>";
    // Each nesting level adds one text, so every entered key starts with the 16 KiB name: about
    // 200 × 16 KiB, some 3.2 MB of names, from a file under 30 KB.
    for (int i = 0; i < 200; ++i)
        costly += "<key name='k'>";
    for (int i = 0; i < 200; ++i)
        costly += "<language regioncode='en:us'>t</language></key>";
    costly += "</key></localization>";
    std::string oversized = OkDocument("big");
    // The padding makes the file larger than the limit by the length of the document itself.
    oversized.insert(oversized.find("<key"), Localization::kMaxDocumentBytes, ' ');

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* report;
    };
    // Each case gives the file, its bytes and a part of the report expected on standard error;
    // malformed and truncated files report where reading failed.
    const Case cases[] = {
        {"malformed.loc", "<localization>\n  <key name='x'></language>\n</localization>", "line:2 column:18"},
        {"truncated.loc", OkDocument("Okay").substr(0, 60), "line:1 column:55"},
        {"oversized.loc", oversized, "bytes; not loaded"},
        {"costly.loc", costly, "times the document; not loaded"},
        {"empty.loc", "", "holds no XML"},
        {"binary.loc", std::string("<local\0ization/>", 16), "line:1 column:6"},
    };

    TemporaryFolder folder;
    CreateLocalization("en", "us", "", true);
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        // A rejected file enters nothing, so the key comes back unchanged, and the report names
        // the file as well as the fault.
        EXPECT_EQ(LoadFile(folder.Write(c.name, c.bytes)), kOkKey) << c.name;
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
        EXPECT_NE(report.find(c.name), std::string::npos) << c.name << ": " << report;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadFile(folder.path() / "missing.loc"), kOkKey);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);

    // Since no file entered the key, the built-in texts loaded now supply it.
    LoadLocalizationText(CommonCtrlLocalizationText(), "@CommonCtrl");
    EXPECT_EQ(Localize(kOkKey), "OK");
}
