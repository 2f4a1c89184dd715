/*
 * Exercises the built-in plugin's module entry points: the module info's linked list of filter
 * descriptors, filling and freeing that list, and creating filters by name. The fixture takes the
 * module interface and a TestHost, and TearDown frees the list so that each test starts with no
 * descriptors. Filters that are created are destroyed through their own table's filterdestroy.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/interface/RirInterface.h"
#include "engine/tests/support/TestHost.h"

namespace
{

using enginetest::TestHost;

class ModuleInterface : public ::testing::Test
{
protected:
    void TearDown() override { FreeBuiltInFilters(); }

    rirModuleInterface* module = GetBuiltInPluginInterface();
    TestHost host;
};

// Follows each descriptor's next pointer until null; an empty list gives 0.
int DescriptorCount(const rirModuleInfo* info)
{
    int count = 0;
    for (const rirFilterDescriptor* d = info->filters; d; d = d->next)
    {
        ++count;
    }
    return count;
}

TEST_F(ModuleInterface, RegistrationPutsTheBuiltInDescriptorInTheList)
{
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->version, 1);
    rirModuleInfo* info = module->getModuleInfo();
    EXPECT_EQ(info->version, 1);
    EXPECT_EQ(info->filters, nullptr);

    // Registration returns 0 and adds one descriptor whose vendor string equals the module's.
    EXPECT_EQ(RegisterBuiltInFilters(), 0);
    ASSERT_EQ(DescriptorCount(info), 1);
    EXPECT_STREQ(info->filters->name, "qor::Pinx");
    EXPECT_STREQ(info->filters->kind, "Orrery-Plugin");
    EXPECT_STREQ(info->filters->vendor, info->vendor);
    EXPECT_EQ(info->filters->version, 2);
}

TEST_F(ModuleInterface, CreatesByExactNameOnly)
{
    EXPECT_EQ(module->createFilter(host.Record(), "qor::Pinx"), nullptr) << "empty list";
    RegisterBuiltInFilters();
    // Names must match exactly: case changes, a trailing space, the empty string and the
    // descriptor's kind string all fail.
    for (const char* name : {"QOR::PINX", "qor::pinx", "qor::Pinx ", "", "Orrery-Plugin"})
    {
        EXPECT_EQ(module->createFilter(host.Record(), name), nullptr) << name;
    }
    rirFilterTable* table = module->createFilter(host.Record(), "qor::Pinx");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->version, 3);
    EXPECT_NE(table->self, nullptr);
    // Creating the filter writes a HandleCount of 0 to the host.
    EXPECT_EQ(host.Int("HandleCount"), 0);
    // Destruction frees the object and its thread pool; the address sanitizer sees any leak.
    EXPECT_EQ(table->filterdestroy(table), 0);
}

TEST_F(ModuleInterface, ARepeatedRegistrationCreatesOneFilterOnly)
{
    RegisterBuiltInFilters();
    RegisterBuiltInFilters();
    // Registering twice leaves two descriptors in the list, yet the creation below makes only one
    // filter.
    EXPECT_EQ(DescriptorCount(module->getModuleInfo()), 2);

    rirFilterTable* table = module->createFilter(host.Record(), "qor::Pinx");
    ASSERT_NE(table, nullptr);
    // Every filter sets "HandleCount" as it is made.
    EXPECT_EQ(host.Calls("setintpar", "HandleCount"), 1);
    table->filterdestroy(table);
}

TEST_F(ModuleInterface, FreeingTheListLeavesFiltersAlive)
{
    // Freeing a list that is already empty is allowed.
    FreeBuiltInFilters();
    RegisterBuiltInFilters();
    rirFilterTable* table = module->createFilter(host.Record(), "qor::Pinx");
    ASSERT_NE(table, nullptr);
    // Once the list is freed the name no longer resolves, but the filter made earlier still
    // answers requests until it is destroyed.
    FreeBuiltInFilters();
    EXPECT_EQ(module->getModuleInfo()->filters, nullptr);
    EXPECT_EQ(module->createFilter(host.Record(), "qor::Pinx"), nullptr);
    // A 64 by 64 image, the same 8 by 8 rectangle at (8, 8) as both the requested and the required
    // area, and scale 1.
    rirRectRequest request{64, 64, {8, 8, 8, 8}, {8, 8, 8, 8}, 1.0};
    EXPECT_EQ(table->filterrequiredrect(table, &request), 0);
    table->filterdestroy(table);
}

} // namespace
