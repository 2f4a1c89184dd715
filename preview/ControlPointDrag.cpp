/*
 * Pure functions that turn a horizontal drag distance into a new size or slider value. The change
 * is scaled so that a full track spans the whole range and is flipped for a panel on the left. It
 * is then optionally snapped to marks, limited, and, for sliders, rounded to the step.
 * FormatValueText renders the resulting value for display.
 */
#include "preview/ControlPointDrag.h"

#include <algorithm>
#include <cmath>

#include "adjustments/SliderDefinition.h"

double LimitSize(double size, double largest)
{
    // The minimum is applied last, so when largest is below SmallestSize the result is still 0.01.
    return std::max(std::min(size, largest), SmallestSize);
}

double LimitToDefinition(double value, const SliderDefinition& definition)
{
    return std::max(std::min(value, definition.maximum), definition.minimum);
}

double SnapToMarks(double value, const std::vector<int>& marks)
{
    // Only adjacent pairs with low <= high can enclose a value, and the first such pair decides.
    // With marks 0, 50, 100 and value 30, 30 - 0 exceeds 50 - 30, so the result is 50.
    for (size_t k = 0; k + 1 < marks.size(); ++k)
    {
        const double low = marks[k], high = marks[k + 1];
        if (low <= value && value <= high)
            return value - low <= high - value ? low : high;
    }
    return value;
}

double RoundToStep(double value, const SliderDefinition& definition)
{
    double step = definition.step;
    if (definition.integerValues)
    {
        // For whole values a step of 2.7 becomes 2 and a step of 0.5 becomes 1.
        step = std::floor(step);
        if (step == 0.0)
            step = 1.0;
    }
    if (step == 0.0)
        return value;
    // fmod keeps the sign of the value, so a negative remainder never reaches half a step.
    const double remainder = std::fmod(value, step);
    // With step 5, value 12.5 leaves a remainder of 2.5, which reaches half a step, so the result
    // is 15. Value -7 leaves -2 and gives -5.
    return value - remainder + (remainder >= step / 2 ? step : 0.0);
}

double DragSize(double sizeAtPress, int deltaX, bool panelRight, bool snap, double largest,
                const std::vector<int>& marks)
{
    // With largest 200, deltaX 22 gives 22 / 88 * 200 = 50.
    const double change = deltaX / static_cast<double>(SizeTrackLength) * largest;
    double size = panelRight ? sizeAtPress + change : sizeAtPress - change;
    if (snap)
        size = SnapToMarks(size / largest * 100.0, marks) * largest / 100.0 + 0.5;
    return LimitSize(size, largest);
}

double DragSliderValue(double valueAtPress, int deltaX, bool panelRight, bool snap,
                       const SliderDefinition& definition)
{
    // With a range of -100 to 100, deltaX 91 gives a change of 200, the whole range.
    const double change = (definition.maximum - definition.minimum) * deltaX / SliderTrackLength;
    double value = panelRight ? valueAtPress + change : valueAtPress - change;
    if (snap)
        value = SnapToMarks(value, definition.marks);
    return RoundToStep(LimitToDefinition(value, definition), definition);
}

wxString FormatValueText(double value, const SliderDefinition& definition)
{
    // Whole values are truncated toward zero by the int cast, not rounded.
    wxString text = definition.integerValues ? wxString::Format("%d", static_cast<int>(value))
                                             : wxString::Format("%.2f", value);
    text += definition.unit;
    // The exact comparison matches only values equal to an end, such as those limited or stepped
    // onto it.
    if (value == definition.minimum && !definition.minimumText.empty())
        text += " (" + definition.minimumText + ")";
    else if (value == definition.maximum && !definition.maximumText.empty())
        text += " (" + definition.maximumText + ")";
    return text;
}
