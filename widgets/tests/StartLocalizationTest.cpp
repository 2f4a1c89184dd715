/*
 * Checks that start-up reads the language and region from configuration text, loads .loc files
 * from the loc folder under the given path, and takes the host's own localization text. Keys that
 * neither supplies are answered with built-in texts.
 */
#include "LocalizationFixture.h"

#include "widgets/loc/Localize.h"
#include "widgets/loc/StartLocalization.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace
{
// Builds a document with one key that holds one text for one region code.
std::string Document(const std::string& regionCode, const std::string& keyName, const std::string& text)
{
    return "<localization><key name='" + keyName + "'><language regioncode='" + regionCode + "'>" + text +
           "</language></key></localization>";
}

void Start(const char* configuration, const std::filesystem::path& folder, const char* hostText)
{
    // The configuration is parsed from the string by wxFileConfig.
    wxStringInputStream stream(configuration);
    wxFileConfig config(stream);
    config.SetExpandEnvVars(false); // as the program reads its configuration
    StartLocalization(config, wxString(folder.string()), hostText);
}
} // namespace

TEST_F(LocalizationTest, StartUpLoadsFilesBesideTheExecutableBeforeTheBuiltInTexts)
{
    TemporaryFolder folder;
    // The file's Title overrides the host's text, while the host's Other still comes through. The
    // CommonCtrl keys from the file sit beside the built-in ones.
    folder.Write("loc/DADOdov.loc", Document("de:de", "Title", "aus der Datei"));
    folder.Write("loc/CommonCtrl.loc", Document("de:de", "DialogButtons", "Knöpfe"));
    // The text before the localization element is skipped, since Other is still found.
    const std::string host = "pieces before the text <localization>"
                             "<key name='Title'><language regioncode='de:de'>eingebaut</language></key>"
                             "<key name='Other'><language regioncode='de:de'>anderes</language></key>"
                             "</localization>";

    Start("language=de\nregion=de\n", folder.path(), host.c_str());
    EXPECT_EQ(GetLocalizationLanguage(), "de");
    EXPECT_EQ(GetLocalizationVariant(), "de");
    EXPECT_EQ(Localize("@RIRHost.Title"), "aus der Datei");
    EXPECT_EQ(Localize("@RIRHost.Other"), "anderes");
    EXPECT_EQ(Localize("@CommonCtrl.DialogButtons"), wxString::FromUTF8("Knöpfe"));
    EXPECT_EQ(Localize("@CommonCtrl.DialogButtons.Cancel.Label"), "ABBRECHEN");
    EXPECT_EQ(Localize("@CommonCtrl.ControlPoint.Size.Label"), wxString::FromUTF8("Größe"));
}

TEST_F(LocalizationTest, StartUpWithoutFilesUsesTheHostAndBuiltInTexts)
{
    TemporaryFolder folder;
    // Language en with region gb gives the variant en, and the host's en:us text is still used.
    Start("language=en\nregion=gb\n", folder.path(), Document("en:us", "Title", "built in").c_str());
    EXPECT_EQ(GetLocalizationVariant(), "en");
    EXPECT_EQ(Localize("@RIRHost.Title"), "built in");
    EXPECT_EQ(Localize("@CommonCtrl.DialogButtons.NotAgain.Label"), "Do not show again");
    // A key in the quoted-format form is answered too, here with 10 mm.
    EXPECT_EQ(Localize("@'%m',10"), "10 mm");
}
