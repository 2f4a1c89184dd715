/*
 * Computes the pixel geometry of the control-point list from its client width: where the header
 * button and icon sit, the rectangles written back into each row, the height the list asks for,
 * and the index inside a "name[n]" key. Horizontal positions are fixed fractions of the width.
 * Rows step down by rowHeight only for rows that are not group members, so a hidden member sits at
 * the y of the next visible row.
 */
#include "cppanels/CPListboxLayout.h"

#include <algorithm>
#include <limits>

namespace CPListboxLayout
{

namespace
{

// The top of a box of this height centred in the band.
int Centred(int bandY, int height)
{
    // Example: a band at y 27 and a swatch 12 high give 27 + (18 - 12) / 2 = 30.
    return bandY + (rowHeight - height) / 2;
}

} // namespace

wxRect HeaderButtonRect(int clientWidth)
{
    // At 90% of the width less one pixel: a width of 200 puts the button at x 179, y 8.
    return wxRect(wxPoint(int(clientWidth * 9.0 / 10 - 1), frame + 7), headerButtonSize);
}

wxPoint HeaderIconPosition(int clientWidth)
{
    return wxPoint(int(clientWidth * 7.5 / 10), frame + 8);
}

std::vector<wxRect> LayoutRows(std::vector<CPListboxRow>& rows, int clientWidth, int textHeight)
{
    const wxRect none(-1, -1, -1, -1);
    const int swatchX = clientWidth / 10;
    const int labelX = swatchX + 7;
    // Value text starts at 80% of the width and the inking box at 90% plus one: a width of 200
    // gives 160 and 181.
    const int valueX = int(clientWidth * 8.0 / 10);
    const int inkingX = int(clientWidth * (8.0 + 1.0) / 10 + 1.0);
    std::vector<wxRect> hits;
    hits.reserve(rows.size());
    int visible = 0;
    for (CPListboxRow& row : rows)
    {
        // y counts only the visible rows laid out so far, so a group member shares the band of the
        // row that follows it.
        const int y = firstRowTop + rowHeight * visible;
        // A hidden member's hit rectangle has zero height, so no point can fall inside it.
        const int height = row.groupMember ? 0 : rowHeight;
        row.swatchRect = wxRect(wxPoint(swatchX, Centred(y, swatchSize.y)), swatchSize);
        row.labelPos = wxRect(labelX, y + (rowHeight - textHeight) / 2, -1, -1);
        row.valuePos = wxRect(valueX, row.labelPos.y, -1, -1);
        row.resetRect = none;
        if (row.groupMember)
        {
            row.effectRect = none;
            row.inkingRect = none;
        }
        else
        {
            row.effectRect = wxRect(frame + 3, Centred(y, boxSize), boxSize, boxSize);
            row.inkingRect = wxRect(inkingX, Centred(y, boxSize), boxSize, boxSize);
            // Only a visible row moves the next band down.
            ++visible;
        }
        // The hit area ends 20 px before the value column: a width of 200 gives labelX 27 and
        // width 160 - 27 - 20 = 113.
        hits.emplace_back(labelX, y, valueX - labelX - 20, height);
    }
    return hits;
}

int BestHeight(int visibleRows)
{
    // With 0 rows this gives 2 + max(26, 62) = 64. With 2 rows it gives 2 + 62 = 64. With 3 rows
    // it gives 2 + 80 = 82.
    return 2 + std::max(26 + rowHeight * visibleRows, 62);
}

std::optional<int> IndexOfKey(const wxString& key, const wxString& name)
{
    if (!key.StartsWith(name + "[") || !key.EndsWith("]"))
        return std::nullopt;
    // Takes the text between the brackets. Key "x[12]" with name "x" gives Mid(2, 2) = "12". "x[]"
    // yields empty text, which the parser rejects.
    const wxString digits = key.Mid(name.length() + 1, key.length() - name.length() - 2);
    return ParseDecimalInteger(digits);
}

std::optional<int> ParseDecimalInteger(const wxString& text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        i = 1;
    // Rejects empty text and a bare sign.
    if (i == text.length())
        return std::nullopt;
    long long value = 0;
    for (; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c.GetValue() - '0');
        // Allows one past INT_MAX so that "-2147483648" parses. Checking after every digit keeps
        // the long long from overflowing.
        if (value > std::numeric_limits<int>::max() + 1LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // After the sign is applied, only the positive INT_MAX + 1 can still be out of range.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace CPListboxLayout
