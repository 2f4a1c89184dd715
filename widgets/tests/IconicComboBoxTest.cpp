/*
 * Exercises IconicComboBox through ComboTest's combo and popup helpers. The list is filled and the
 * index set through named values. Items starting with an at sign are committed only with Enter.
 * The open popup shows every row, a one-space item's marker is drawn further right, and the
 * minimum size follows the best size. SetUp creates the box on the host panel with three items and
 * the first one chosen, and passes it to Watch, after which Events() is checked for what it sent.
 */
#include "widgets/tests/ComboTest.h"

#include <vector>

#include "widgets/containers/ComboBoxPopup.h"
#include "widgets/containers/IconicComboBox.h"

namespace
{
class IconicComboBoxTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        iconic = new IconicComboBox(host, 1000, "A", Items({"A", "@B", "C"}), 0, true);
        Watch(iconic);
    }

    // Both helpers go through the value interface as outside code would, so the tests can also
    // check that such changes send no events.
    void Fill(const char* text) { iconic->SetValue("List.Items", ControlValueType::Utf8Text, text); }

    void Choose(std::int32_t index) { iconic->SetValue("List.Index", ControlValueType::Int, &index); }

    std::vector<wxString> Texts() const
    {
        std::vector<wxString> texts;
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            texts.push_back(combo->GetString(i));
        return texts;
    }

    IconicComboBox* iconic = nullptr;
};
} // namespace

// Splitting matches SplitItemList, so a doubled semicolon joins the next item. A refill keeps the
// committed index 2 when the new list has a third item, showing F, and drops the selection when it
// has only two. Text that is not UTF-8 empties the list. GetValue refuses Utf8Text and leaves the
// buffer as it was.
TEST_F(IconicComboBoxTest, RefillsFromTypedValuesAndKeepsTheCommittedIndexWhenItExists)
{
    Fill("Small;Medium;Large");
    EXPECT_EQ(Texts(), (std::vector<wxString>{"Small", "Medium", "Large"}));
    Fill("Small;;Large");
    EXPECT_EQ(Texts(), (std::vector<wxString>{"Small", ";Large"}));

    Fill("A;B;C");
    Choose(2);
    std::int32_t index = -1;
    EXPECT_TRUE(iconic->GetValue("", ControlValueType::Int, &index));
    EXPECT_EQ(index, 2);
    Fill("D;E;F;G");
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetValue(), "F");
    Fill("H;I");
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);

    const wxArrayString list = Items({"One", "Two"});
    iconic->SetValue("", ControlValueType::StringList, &list);
    EXPECT_EQ(Texts(), (std::vector<wxString>{"One", "Two"}));
    Fill("\xff\xfe;broken");
    EXPECT_EQ(combo->GetCount(), 0u) << "text that is not UTF-8 gives an empty list";
    Fill("");
    EXPECT_EQ(combo->GetCount(), 0u);

    char text[8] = "unset";
    EXPECT_FALSE(iconic->GetValue("", ControlValueType::Utf8Text, text));
    EXPECT_STREQ(text, "unset");
    EXPECT_TRUE(Events().empty()) << "values set from outside send nothing";
}

// Row 1 is @B. Hovering and clicking move the current line but leave the selection at 0, and the
// click sends just 0. Down then Return commits 1 and sends it.
TEST_F(IconicComboBoxTest, AtSignItemsAreCommittedByEnterOnly)
{
    ComboBoxPopup* popup = Open();
    SendMouse(popup->GetControl(), wxEVT_MOTION, RowCentre(1));
    EXPECT_EQ(combo->GetCurrentLine(), 1);
    EXPECT_TRUE(Events().empty()) << "hovering an at-sign item announces nothing";
    SendMouse(popup->GetControl(), wxEVT_LEFT_UP, RowCentre(1));
    EXPECT_EQ(combo->GetSelection(), 0) << "a click does not commit it";
    EXPECT_EQ(Events(), std::vector<int>{0});

    popup = Open();
    SendKey(popup->GetControl(), wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_EQ(combo->GetCurrentLine(), 1);
    SendKey(popup->GetControl(), wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_EQ(Events(), (std::vector<int>{0, 1}));
}

TEST_F(IconicComboBoxTest, ShowsEveryRowWithoutAScrollBar)
{
    wxArrayString items;
    for (int i = 0; i < 25; ++i)
        items.Add(wxString::Format("Item %d", i));
    iconic->SetValue("", ControlValueType::StringList, &items);
    ComboBoxPopup* popup = Open();
    int rows = 0;
    for (int i = 0; i < 25; ++i)
        rows += combo->OnMeasureItem(i);
    EXPECT_EQ(popup->GetControl()->GetClientSize().y, rows);
    // The toolkit keeps at least one unit of range; the thumb covers all of it.
    EXPECT_GE(popup->GetControl()->GetScrollThumb(wxVERTICAL),
              popup->GetControl()->GetScrollRange(wxVERTICAL));
    combo->HidePopup();
}

// Each pass commits the item, paints its row into a 120-pixel-wide image and takes the leftmost
// pixel in the marker colour 226, 226, 226. The one-space item's marker must start 12 pixels right
// of the plain one's.
TEST_F(IconicComboBoxTest, MarksAOneSpaceItemTwelvePixelsFurtherRight)
{
    Fill("A; ;C");
    auto markerLeft = [this](int item)
    {
        Choose(item);
        const wxRect row(0, 0, 120, iconic->OnMeasureItem(item));
        const wxImage image = PaintToImage(row.GetSize(),
                                           [&](wxDC& dc)
                                           {
                                               iconic->OnDrawBackground(dc, row, item, 0);
                                               iconic->OnDrawItem(dc, row, item, 0);
                                           });
        // The committed row is the highlighted one: its dot is drawn in the highlighted text colour.
        EXPECT_EQ(combo->GetCurrentLine(), item);
        int left = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = image.GetWidth() - 1; x >= 0; --x)
                if (PixelAt(image, x, y) == wxColour(226, 226, 226) && (left < 0 || x < left))
                    left = x;
        return left;
    };
    const int plain = markerLeft(2);
    const int space = markerLeft(1);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(space - plain, 12);
}

// Once the cached best size is dropped, the minimum size must equal the best size computed for the
// longer items.
TEST_F(IconicComboBoxTest, MinimumSizeIsTheBestSizeAfterTheCacheIsDropped)
{
    Fill("Short;A much longer item");
    iconic->InvalidateBestSize();
    EXPECT_EQ(iconic->GetMinSize(), iconic->GetBestSize());
}
