/*
 * Tests for two things: how filter names are read from list files, and how the registry loads,
 * looks up, creates and unloads the filters of the built-in module. `ReadFilterListNames` is
 * checked through a table of XML texts, each paired with the names it should give. The registry
 * tests share a fixture made of a scratch folder, a parameter store, a zeroed record and a
 * registry built on them. `DescriptorCount` checks that loading twice never duplicates the
 * module's descriptor chain and that unloading empties it.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterList.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "platform/imaging/tests/ImagingFixtures.h"

namespace
{

// Follows the module's descriptor chain through `next` until it reaches null, counting each filter
// descriptor that is currently registered.
int DescriptorCount()
{
    int count = 0;
    for (const rirFilterDescriptor* d = GetBuiltInPluginInterface()->getModuleInfo()->filters; d; d = d->next)
        ++count;
    return count;
}

// Converts the names to UTF-8 `std::string` so that `EXPECT_EQ` can compare them with a plain
// vector and print any mismatch.
std::vector<std::string> Names(const wxArrayString& names)
{
    std::vector<std::string> out;
    for (const wxString& name : names)
        out.push_back(name.utf8_string());
    return out;
}

// Members are built in declaration order, so the registry, which is given pointers to `record` and
// `store`, is built after them and destroyed before them.
class FilterRegistryTest : public ::testing::Test
{
protected:
    // Every call writes to the same file name, so each case replaces the list left by the one
    // before.
    std::string WriteList(const std::string& text)
    {
        const std::string path = scratch.File("Lumora.config");
        std::ofstream(path) << text;
        return path;
    }

    imaging::testing::ScratchFolder scratch;
    DynamicParametersHostRIR store;
    FilterRecord record{};
    // The last argument is the image mode; `CreationKeepsTheStoredValues` expects the created
    // filter object to report 3.
    FilterRegistry registry{&record, &store, {640, 480}, {0, 0, 640, 480}, 3};
};

struct ListCase
{
    const char* label;
    std::string text; // empty: no file
    const char* language;
    bool read;
    std::vector<std::string> names;
};

// The smallest list that names `qor::Pinx`; cases use it both as the root element and wrapped
// inside one.
const std::string kTwirler = "<twirler><tab><group><param name=\"qor::Pinx\"/></group></tab></twirler>";

TEST(FilterListTest, NamesComeFromTheFirstTwirlersParams)
{
    // In "string child wins", a `<string>` child takes the place of the name attribute. A param
    // with neither gives an empty name, a non-param element is skipped, and params under `<skip>`
    // rather than `<tab>` are not read.
    const std::vector<ListCase> cases = {
        {"no file", "", "en", false, {}},
        {"malformed", "<root><twirler>", "en", false, {}},
        {"no twirler", "<root><config/></root>", "en", false, {}},
        {"root element itself", kTwirler, "en", true, {"qor::Pinx"}},
        {"start under root", "<root>" + kTwirler + "</root>", "en", true, {"qor::Pinx"}},
        {"string child wins",
         "<root><twirler><tab><g><param name=\"x\"><string>qor::Pinx</string></param>"
         "<param/><other name=\"y\"/></g></tab><skip><g><param name=\"z\"/></g></skip></twirler></root>",
         "en",
         true,
         {"qor::Pinx", ""}},
        {"elements before the twirler, a second twirler",
         "<root><config><a/><twirler><tab><g><param name=\"one\"/></g></tab></twirler>"
         "<twirler><tab><g><param name=\"two\"/></g></tab></twirler></config></root>",
         "en",
         true,
         {"one"}},
        {"names keep their case",
         "<twirler><tab><g><param name=\"QOR::pinx\"/></g></tab></twirler>",
         "en",
         true,
         {"QOR::pinx"}},
    };
    imaging::testing::ScratchFolder scratch;
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = scratch.File("list.config");
        // The path is reused across cases, so without this removal the "no file" case would read
        // the file the previous case left behind.
        std::remove(path.c_str());
        if (!c.text.empty())
            std::ofstream(path) << c.text;
        wxArrayString names;
        EXPECT_EQ(ReadFilterListNames(wxString::FromUTF8(path), c.language, names), c.read);
        EXPECT_EQ(Names(names), c.names);
    }
}

TEST(FilterListTest, JapaneseInterfaceSwitchesToTheNextLocalization)
{
    // For "ja", the reader takes the localization after the first one, unless the first one's
    // language element already says ja. When there is no next localization, the read fails.
    const std::string twoLocalizations =
        "<root><localization><language>en</language><twirler><tab><g><param name=\"english\"/></g></tab>"
        "</twirler></localization><localization><twirler><tab><g><param name=\"japanese\"/></g></tab>"
        "</twirler></localization></root>";
    const std::string firstIsJa =
        "<root><localization><language>ja</language><twirler><tab><g><param name=\"first\"/></g></tab>"
        "</twirler></localization><localization/></root>";
    const std::string noSibling =
        "<root><localization><language>en</language><twirler><tab><g><param name=\"first\"/></g></tab>"
        "</twirler></localization></root>";
    const std::vector<ListCase> cases = {
        {"ja reads the second", twoLocalizations, "ja", true, {"japanese"}},
        {"en reads the first", twoLocalizations, "en", true, {"english"}},
        {"language element says ja", firstIsJa, "ja", true, {"first"}},
        {"no next sibling", noSibling, "ja", false, {}},
    };
    imaging::testing::ScratchFolder scratch;
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = scratch.File("list.config");
        std::ofstream(path) << c.text;
        wxArrayString names;
        EXPECT_EQ(ReadFilterListNames(wxString::FromUTF8(path), c.language, names), c.read);
        EXPECT_EQ(Names(names), c.names);
    }
}

TEST_F(FilterRegistryTest, WithoutAListTheEnginesFilterLoads)
{
    // A missing list makes `ReadFilterList` return false, and loading then goes ahead
    // unrestricted.
    EXPECT_FALSE(registry.ReadFilterList(wxString::FromUTF8(scratch.File("missing.config"))));
    ASSERT_EQ(registry.LoadFilters("", true), 0);
    wxArrayString names;
    registry.GetFilterNames(&names);
    EXPECT_EQ(Names(names), std::vector<std::string>{"qor::Pinx"});
    EXPECT_EQ(registry.GetDisplayName("qor::Pinx"), "Orrery-Plugin");
    EXPECT_EQ(registry.GetFilterIndex("qor::Pinx"), 0);

    // Lookups of other names create nothing.
    EXPECT_FALSE(registry.HasFilter("qor::pinx"));
    // Lookups are case-sensitive: `qor::pinx` differs from `qor::Pinx` by one letter and finds
    // nothing.
    EXPECT_EQ(registry.GetDisplayName("qor::pinx"), "");
    EXPECT_EQ(registry.GetFilterInstance("qor::pinx"), nullptr);
    EXPECT_EQ(registry.GetAttachedObjects("qor::pinx"), nullptr);
    registry.GetFilterNames(&names);
    EXPECT_EQ(names.size(), 1u);

    // Loading again leaves one entry and one descriptor.
    ASSERT_EQ(registry.LoadFilters("", true), 0);
    registry.GetFilterNames(&names);
    EXPECT_EQ(names.size(), 1u);
    // Loading a second time leaves exactly one descriptor in the module's chain.
    EXPECT_EQ(DescriptorCount(), 1);
}

TEST_F(FilterRegistryTest, TheListRestrictsByExactName)
{
    // Only the exact spelling admits the filter; both the upper-case name and an empty name leave
    // it out.
    for (const auto& [listed, loads] :
         std::vector<std::pair<std::string, bool>>{{"qor::Pinx", true}, {"QOR::PINX", false}, {"", false}})
    {
        SCOPED_TRACE(listed);
        // A fresh registry per case, so a list read in one case cannot restrict the next.
        FilterRegistry restricted(&record, &store, {640, 480}, {0, 0, 640, 480}, 3);
        ASSERT_TRUE(restricted.ReadFilterList(wxString::FromUTF8(WriteList(
            "<root><twirler><tab><g><param name=\"" + listed + "\"/></g></tab></twirler></root>"))));
        ASSERT_EQ(restricted.LoadFilters("", true), 0);
        EXPECT_EQ(restricted.HasFilter("qor::Pinx"), loads);
    }
}

TEST_F(FilterRegistryTest, CreationKeepsTheStoredValues)
{
    // The value is stored before loading, so creation has to keep it rather than overwrite it.
    store.SetInt("qor::Pinx.HandleCount", 2);
    ASSERT_EQ(registry.LoadFilters("", true), 0);
    rirFilterTable* instance = registry.GetFilterInstance("qor::Pinx");
    ASSERT_NE(instance, nullptr);
    // A second lookup returns the same pointer, so the instance is made once and then reused.
    EXPECT_EQ(registry.GetFilterInstance("qor::Pinx"), instance);
    RIRFilterObject* object = registry.GetFilterObject("qor::Pinx");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(registry.GetFilterObject("qor::Pinx"), object);
    // Made with the mode the registry was given, as the filter works in it.
    EXPECT_EQ(object->GetImageMode(), 3);
    // The filter writes 0 while it is made; the stored value wins.
    EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), 2);
}

TEST_F(FilterRegistryTest, AFilterThatCannotBeMadeGivesNoInstance)
{
    ASSERT_EQ(registry.LoadFilters("", true), 0);
    // The module forgets its descriptors; the entry stays but creation finds nothing.
    FreeBuiltInFilters();
    // Only creation depends on the descriptors; the loaded entry stays in place.
    EXPECT_TRUE(registry.HasFilter("qor::Pinx"));
    EXPECT_EQ(registry.GetFilterInstance("qor::Pinx"), nullptr);
    EXPECT_EQ(registry.GetFilterObject("qor::Pinx"), nullptr);
}

TEST_F(FilterRegistryTest, UnloadKeepsSharedAttachedObjects)
{
    ASSERT_EQ(registry.LoadFilters("", true), 0);
    // This registry lives on the stack, so `Unload` must not delete it; `GetName` is read after
    // unloading to show it still exists.
    SliderDefinitionRegistry shared("bv.orrery", "");
    AttachedObjectMap* attached = registry.GetAttachedObjects("qor::Pinx");
    ASSERT_NE(attached, nullptr);
    (*attached)["bv.orrery"] = &shared;
    // The entry owns this one; the leak checker would see it survive.
    (*attached)["own"] = new SliderDefinitionRegistry("own", "");
    registry.Unload();
    EXPECT_FALSE(registry.HasFilter("qor::Pinx"));
    EXPECT_EQ(shared.GetName(), "bv.orrery");
    // Unloading also empties the module's descriptor chain.
    EXPECT_EQ(DescriptorCount(), 0);
}

} // namespace
