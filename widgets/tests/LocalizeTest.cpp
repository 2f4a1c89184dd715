/*
 * Tests Localize against a table loaded from kDocument under "@Test", then its behaviour with no
 * table and the codes a table keeps. Plain lookups ignore case and hand missing or empty keys back
 * unchanged. Formatted keys are a quoted format followed by comma-separated arguments, where %d
 * and %s take an argument or its translation and %m and %i show lengths. A format that cannot be
 * filled, for too few arguments or an unreadable number, comes back as written.
 */
#include "LocalizationFixture.h"

#include "widgets/loc/Localize.h"

namespace
{
const char* const kDocument = R"(<localization>
  <key name="Colour"><key name="Red"><language regioncode="en:us">Red</language></key></key>
  <key name="Escaped"><language regioncode="en:us">A\nB</language></key>
  <key name="Typed"><language regioncode="en:us">A
B</language></key>
  <key name="Empty"><language regioncode="en:us"></language></key>
  <key name="Percent"><language regioncode="en:us">100%s %d %n</language></key>
</localization>)";

struct Case
{
    const char* key;
    const char* text;
};

// Checks each case through both the char pointer and the wxString overloads of Localize.
void ExpectTranslations(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        EXPECT_EQ(Localize(c.key), wxString::FromUTF8(c.text)) << c.key;
        EXPECT_EQ(Localize(wxString::FromUTF8(c.key)), wxString::FromUTF8(c.text)) << c.key;
    }
}
} // namespace

TEST_F(LocalizationTest, LocalizeLooksUpKeysAndFormsFormattedKeys)
{
    CreateLocalization("en", "us", "", true);
    LoadLocalizationText(kDocument, "@Test");
    // Worked cases: %i takes inches, so 1 shows as 25.40 mm, while whole millimetres such as 10 or
    // -1e1 show without decimals. 1e308 inches times 25.4 overflows, so that format is left as
    // written, as are words, units, inf, hex and 1e999. A stored escaped \n becomes a line break,
    // while a typed break is dropped, and %% gives one percent sign.
    ExpectTranslations({
        {"plain text", "plain text"},
        {"", ""},
        {"@Test.Colour.Red", "Red"},
        {"@TEST.COLOUR.RED", "Red"},
        {"@Test.Missing", "@Test.Missing"},
        {"@TEST.MISSING", "@TEST.MISSING"},
        {"@Test.Empty", "@Test.Empty"},
        {"@Test.Escaped", "A\nB"},
        {"@Test.Typed", "AB"},
        {"@Test.Percent", "100%s %d %n"},
        {"@", "@"},
        {"@'%d of %d',3,7", "3 of 7"},
        {"@'%d of %d',3", "%d of %d"},
        {"@'%d of %d',3,,7", "3 of ,7"},
        {"@'%d, %d',1,2", "1, 2"},
        {"@'%s: %D', @Test.Colour.Red, 5", "Red: 5"},
        {"@'%s',@Test.Percent", "100%s %d %n"},
        {"@'%s',plain", "plain"},
        {"@'[%d]',   ", "[   ]"},
        {"@'[%d]',", "[]"},
        {"@'%%s',x", "%x"},
        {"@'%d\\n%d',1,2", "1\n2"},
        {"@'%x %n',1", "%x %n"},
        {"@'no arguments'", "no arguments"},
        {"@'%d'", "%d"},
        {"@'", "@'"},
        {"@''", "@''"},
        {"@'it's',ignored", "it's"},
        {"@'%m',10", "10 mm"},
        {"@'%M',10", "10 mm"},
        {"@'%i',1", "25.40 mm"},
        {"@'%m',2.5", "2.50 mm"},
        {"@'%m',  -1e1", "-10 mm"},
        {"@'%m',.5", "0.50 mm"},
        {"@'%m',abc", "%m"},
        {"@'%m',10mm", "%m"},
        {"@'%M',inf", "%M"},
        {"@'%m',0x10", "%m"},
        {"@'%m',1e999", "%m"},
        {"@'%i',1e308", "%i"},
        {"@'%m',", "%m"},
    });
}

TEST_F(LocalizationTest, LengthsAreShownInInchesWhenNotMetric)
{
    // With metric false, %m converts millimetres to inches, 10 giving 10 / 25.4 ≈ 0.39, and a
    // whole result such as 25.4 mm shows as 1 inch without decimals.
    CreateLocalization("en", "us", "", false);
    ExpectTranslations({
        {"@'%m',10", "0.39 inch"},
        {"@'%m',25.4", "1 inch"},
        {"@'%i',2", "2 inch"},
        {"@'%i',0.126", "0.13 inch"},
    });
}

TEST_F(LocalizationTest, LengthsKeepTheirDecimalPointWhateverTheLocale)
{
    // The comma locale stays selected for the whole test, yet the lengths must still print a
    // decimal point.
    const CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    CreateLocalization("en", "us", "", true);
    ExpectTranslations({{"@'%i',1", "25.40 mm"}, {"@'%m',2.5", "2.50 mm"}});
}

TEST_F(LocalizationTest, WithoutATableKeysShowTheirLastPart)
{
    // With no table the load enters nothing, and Localize returns the part of a key after its last
    // dot, which for "Working..." is empty.
    LoadLocalizationText(kDocument, "@Test");
    EXPECT_EQ(Localize("@CommonCtrl.DialogButtons.OK.Label"), "Label");
    EXPECT_EQ(Localize(wxString("@Test.Colour.Red")), "Red");
    EXPECT_EQ(Localize("no dots"), "no dots");
    EXPECT_EQ(Localize("Working..."), "");
    EXPECT_EQ(GetLocalizationLanguage(), "en");

    // The earlier load found no table and entered nothing.
    CreateLocalization("en", "us", "", true);
    EXPECT_EQ(Localize("@Test.Colour.Red"), "@Test.Colour.Red");
}

TEST_F(LocalizationTest, TableKeepsTwoLowerCasedBytesOfEachCodeAndTheFirstVariant)
{
    // Each code is cut to two bytes and lower-cased, "DEU" and "DEutschland" both giving "de",
    // while the empty variant reads back as the language argument as given.
    CreateLocalization("DEU", "DEutschland", "", true);
    EXPECT_EQ(GetLocalizationLanguage(), "de");
    EXPECT_EQ(GetLocalizationVariant(), "DEU");
    LoadLocalizationText("<localization><language regioncode='de:de'>root</language></localization>",
                         "@Root");
    EXPECT_EQ(Localize("@Root"), "root");

    // A second CreateLocalization while a table exists changes neither code.
    CreateLocalization("fr", "fr", "other", false);
    EXPECT_EQ(GetLocalizationLanguage(), "de");
    EXPECT_EQ(GetLocalizationVariant(), "DEU");

    DestroyLocalization();
    // After DestroyLocalization the language falls back to "en" and a new table can be made.
    EXPECT_EQ(GetLocalizationLanguage(), "en");
    CreateLocalization("ja", "jp", "jp", true);
    EXPECT_EQ(GetLocalizationLanguage(), "ja");
    EXPECT_EQ(GetLocalizationVariant(), "jp");
}
