/*
 * Tests the C-style function table that rirFilterEx gives the host. Each entry is called with the
 * table as its first argument and reaches an operation of the filter object. SlotFilter shows the
 * routing by answering a distinct code from each slot. The bare base class shows the default of
 * each operation. CountedFilter counts destructor calls, which shows that filterdestroy deletes
 * its object. ThrowingFilter shows that an exception inside an operation comes back as a result
 * code.
 */
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Filter.h"
#include "engine/tests/support/TestHost.h"

namespace
{

// Every operation answers 100 + its slot, so that a result shows which operation an entry reached.
class SlotFilter : public rirFilterEx
{
public:
    using rirFilterEx::rirFilterEx;
    int32_t GetRequiredInputRect(rirRectRequest*) override { return 101; }
    int32_t MapGeometry(rirGeometryRequest*) override { return 102; }
    int32_t GetInfo(void**) override { return 103; }
    int32_t ReadParameters(rirPrepareRequest*) override { return 104; }
    int32_t Process(RIR_CALL_FILTER*) override { return 105; }
    int32_t UpdateUserColors(rirColorRequest*) override { return 106; }
    int32_t GetRequiredRegions(rirRegionRequest*) override { return 107; }
    int32_t ParameterChanged(rirParameterChange*) override { return 108; }
    int32_t GetOptions(rirOptionsRequest*) override { return 109; }
    int32_t QueryFlagA(void*) override { return 110; }
    int32_t QueryFlagB(void*) override { return 111; }
};

// Throws only from Process, so the exception test must go through filterprocess.
class ThrowingFilter : public rirFilterEx
{
public:
    using rirFilterEx::rirFilterEx;
    int32_t Process(RIR_CALL_FILTER*) override { throw std::bad_alloc(); }
};

// Counts its own destruction through an int the test owns, so a test can see whether filterdestroy
// deleted it.
class CountedFilter : public rirFilterEx
{
public:
    CountedFilter(RIRHostRecord* host, int* destroyed) : rirFilterEx(host), destroyed_(destroyed) {}
    ~CountedFilter() override { ++*destroyed_; }

private:
    // Points at the test's counter, which must outlive this object.
    int* destroyed_;
};

TEST(FilterTable, HoldsVersionSelfAndAnEmptyWordThirteen)
{
    enginetest::TestHost host;
    SlotFilter filter(host.Record());
    rirFilterTable* table = filter.Table();
    // The table carries version 3, a pointer back to the filter as a rirFilter, and a null unused
    // field. Host() wraps the same record the filter was built with.
    EXPECT_EQ(table->version, 3);
    EXPECT_EQ(table->self, static_cast<rirFilter*>(&filter));
    EXPECT_EQ(table->unused, nullptr);
    EXPECT_EQ(filter.Host().Record(), host.Record());
}

TEST(FilterTable, EachEntryReachesItsOperationOfTheMostDerivedClass)
{
    enginetest::TestHost host;
    SlotFilter filter(host.Record());
    rirFilterTable* t = filter.Table();
    // The list is in slot order, so entry i must return 101 + i. A table wired to the wrong
    // operation, or to the base class instead of SlotFilter, returns another number.
    const std::vector<std::pair<std::string, std::function<int32_t()>>> entries = {
        {"filterrequiredrect", [&] { return t->filterrequiredrect(t, nullptr); }},
        {"filtermapgeometry", [&] { return t->filtermapgeometry(t, nullptr); }},
        {"filterinfo", [&] { return t->filterinfo(t, nullptr); }},
        {"filterreadparameters", [&] { return t->filterreadparameters(t, nullptr); }},
        {"filterprocess", [&] { return t->filterprocess(t, nullptr); }},
        {"filterusercolors", [&] { return t->filterusercolors(t, nullptr); }},
        {"filterregions", [&] { return t->filterregions(t, nullptr); }},
        {"filterparameterchanged", [&] { return t->filterparameterchanged(t, nullptr); }},
        {"filteroptions", [&] { return t->filteroptions(t, nullptr); }},
        {"filterflaga", [&] { return t->filterflaga(t, nullptr); }},
        {"filterflagb", [&] { return t->filterflagb(t, nullptr); }},
    };
    for (size_t slot = 0; slot < entries.size(); ++slot)
    {
        EXPECT_EQ(entries[slot].second(), static_cast<int32_t>(101 + slot)) << entries[slot].first;
    }
}

TEST(FilterTable, BaseOperationsGiveTheirDefaults)
{
    enginetest::TestHost host;
    rirFilterEx filter(host.Record());
    rirFilterTable* t = filter.Table();

    // The default copies the given rectangle {5, 6, 7, 8} into required unchanged and returns 0.
    rirRectRequest rect{100, 80, {5, 6, 7, 8}, {0, 0, 0, 0}, 1.0};
    EXPECT_EQ(t->filterrequiredrect(t, &rect), 0);
    EXPECT_EQ(rect.required.x, 5);
    EXPECT_EQ(rect.required.height, 8);

    qorRect keep{};
    // The region default sets flags and second to 1 but leaves count and the regions pointer as
    // they were given.
    rirRegionRequest regions{};
    regions.count = 9;
    regions.regions = &keep;
    EXPECT_EQ(t->filterregions(t, &regions), 0);
    EXPECT_EQ(regions.flags, 1);
    EXPECT_EQ(regions.second, 1);
    EXPECT_EQ(regions.count, 9);
    EXPECT_EQ(regions.regions, &keep);

    // The geometry default copies the input values to output, checked at the first and the
    // seventh.
    rirGeometryRequest geometry{{1, 2, 3, 4, 5, 6, 7}, {}};
    EXPECT_EQ(t->filtermapgeometry(t, &geometry), 0);
    EXPECT_EQ(geometry.output[0], 1);
    EXPECT_EQ(geometry.output[6], 7);

    // filterinfo overwrites the pointer it is given with null.
    void* info = &keep;
    EXPECT_EQ(t->filterinfo(t, &info), 0);
    EXPECT_EQ(info, nullptr);

    rirOptionsRequest options{};
    EXPECT_EQ(t->filteroptions(t, &options), 0);
    EXPECT_EQ(options.flag, 1);

    // Flag A defaults to 1 and flags B and C to 0. The other operations just return 0.
    EXPECT_EQ(t->filterflaga(t, nullptr), 1);
    EXPECT_EQ(t->filterflagb(t, nullptr), 0);
    EXPECT_EQ(filter.QueryFlagC(), 0);
    EXPECT_EQ(t->filterreadparameters(t, nullptr), 0);
    EXPECT_EQ(t->filterprocess(t, nullptr), 0);
    EXPECT_EQ(t->filterusercolors(t, nullptr), 0);
    EXPECT_EQ(t->filterparameterchanged(t, nullptr), 0);
}

TEST(FilterTable, DestroyDeletesTheObjectAndIgnoresANullSelf)
{
    enginetest::TestHost host;
    int destroyed = 0;
    // Made with new because filterdestroy deletes it, so the test must not delete it again.
    auto* filter = new CountedFilter(host.Record(), &destroyed);
    rirFilterTable* table = filter->Table();
    EXPECT_EQ(table->filterdestroy(table), 0);
    EXPECT_EQ(destroyed, 1);

    // The destroy entry is borrowed into a table whose self is null. The call returns 0 and
    // deletes nothing, so the count stays 1. other is destroyed only at scope end, after the
    // check.
    rirFilterTable orphan = {};
    orphan.self = nullptr;
    CountedFilter other(host.Record(), &destroyed);
    orphan.filterdestroy = other.Table()->filterdestroy;
    EXPECT_EQ(orphan.filterdestroy(&orphan), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(FilterTable, AnExceptionInsideAnOperationBecomesAResultCode)
{
    enginetest::TestHost host;
    ThrowingFilter filter(host.Record());
    rirFilterTable* t = filter.Table();
    // The bad_alloc thrown by Process is caught inside the entry and returned as
    // RIR_FILTER_FAILED, so no exception crosses to the caller.
    EXPECT_EQ(t->filterprocess(t, nullptr), RIR_FILTER_FAILED);
}

} // namespace
