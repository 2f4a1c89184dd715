/*
 * Drives StoreControlPointParameters against a store seeded with five handles, checking both the
 * values written and the entries recorded in the history's open step. SetUp gives points 0 to 3
 * shown type 3 and point 4 type 5, with x = 10 * id, size 25, zero Structure and Shadow, a
 * matching CPPos and an ImgSize of 640 by 480. OpenNames strips the filter prefix from each
 * open-step entry so the expected names stay short.
 */
#include <gtest/gtest.h>

#include "mainwindow/ControlPointStore.h"

namespace
{
const wxString F = "qor::Pinx";

// Points 0 and 1 are selected and dragged; point 2 heads a group whose member is point 3.
class ControlPointStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int id : {0, 1, 2, 3, 4})
        {
            PinxHandle handle{};
            // Type 5 is not a shown handle type, which the last test relies on for point 4.
            handle.type = id == 4 ? 5 : 3;
            handle.x = 10 * id;
            handle.size = 25;
            store.SetHandle(HandleName(F, id), handle);
            store.SetDouble(HandlePartName(F, id, "Structure"), 0);
            store.SetDouble(HandlePartName(F, id, "Shadow"), 0);
            store.SetPoint(HandlePartName(F, id, "CPPos"), wxPoint(10 * id, 0));
            store.SetPoint(HandlePartName(F, id, "ImgSize"), wxPoint(640, 480));
        }
    }
    std::vector<wxString> OpenNames() const
    {
        std::vector<wxString> names;
        for (const auto& entry : history.GetOpenStep())
            names.push_back(entry.GetName().AfterFirst('.'));
        return names;
    }
    PinxHandle Handle(int id) const
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, id), &handle);
        return handle;
    }

    DynamicParameters store;
    ParameterHistory history;
    MaskPreview mask;
};

TEST_F(ControlPointStoreTest, DragOfTwoSelectedPointsRecordsHandlesPositionsAndImageSize)
{
    // Each point moves 5 to the right and to y 7, and the image size becomes 800 by 600, so each
    // point records its handle, CPPos and ImgSize, in call order.
    for (int id : {0, 1})
        StoreControlPointParameters(store, history, mask, F, id, {{10 * id + 5, 7}, 25, {}}, {800, 600}, {});
    EXPECT_EQ(OpenNames(), (std::vector<wxString>{"Handle[0]", "Handle[0].CPPos", "Handle[0].ImgSize",
                                                  "Handle[1]", "Handle[1].CPPos", "Handle[1].ImgSize"}));
    // Point 1 started at x 10, and 10 + 5 gives 15.
    EXPECT_EQ(Handle(1).x, 15);
    EXPECT_EQ(Handle(1).y, 7);
}

TEST_F(ControlPointStoreTest, EditedMemberCarriesItsValuesToTheUnselectedMembersNotTheHead)
{
    AdjustmentValues values{};
    values[0] = 30; // brightness
    values[3] = 12; // Structure
    // Point 3 gets brightness 30 and Structure 12, and point 0 is listed in the last argument, so
    // both take the values while point 2 keeps brightness 0; CPPos (30, 0) and 640 by 480 match
    // what was stored, so only handle and Structure entries are recorded.
    StoreControlPointParameters(store, history, mask, F, 3, {{30, 0}, 25, values}, {640, 480}, {0});
    for (int id : {3, 0})
    {
        EXPECT_EQ(Handle(id).brightness, 30.0f) << id;
        EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, id, "Structure")), 12.0) << id;
    }
    EXPECT_EQ(Handle(2).brightness, 0.0f);
    EXPECT_EQ(OpenNames(), (std::vector<wxString>{"Handle[3]", "Handle[3].Structure", "Handle[0]",
                                                  "Handle[0].Structure"}));
}

TEST_F(ControlPointStoreTest, PointWithoutAShownHandleIsLeftAlone)
{
    StoreControlPointParameters(store, history, mask, F, 4, {{1, 1}, 50, {}}, {640, 480}, {});
    // Id 9 was never stored; the call must not create it, as CloneParameter confirms.
    StoreControlPointParameters(store, history, mask, F, 9, {{1, 1}, 50, {}}, {640, 480}, {});
    EXPECT_TRUE(history.GetOpenStep().empty());
    EXPECT_FALSE(store.CloneParameter(HandleName(F, 9)));
}
} // namespace
