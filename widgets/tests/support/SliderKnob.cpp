/*
 * Locates a slider's knob twice, from the pixels its own paint routine draws and from its value on
 * the track, so that tests can compare the two.
 */
#include "widgets/tests/support/SliderKnob.h"

#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/tests/support/GuiTest.h"

int DrawnKnobCentre(Slider& slider)
{
    const wxImage painted = PaintControl(slider);
    const int row = slider.GetKnobRect().GetBottom();
    int first = -1, last = -1;
    for (int x = 0; x < painted.GetWidth(); ++x)
    {
        const wxColour pixel = PixelAt(painted, x, row);
        if (pixel == wxColour(palette::SliderKnob) || pixel == wxColour(palette::SliderMutedKnob) ||
            pixel == wxColour(palette::SliderKnobLine))
        {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    // Only the first and last columns in a knob colour count, and their midpoint rounds down: ink
    // from column 10 to 17 gives 13.
    return first < 0 ? -1 : (first + last) / 2;
}

int KnobCentreForValue(const Slider& slider)
{
    const wxRect& track = slider.GetSliderLayout().track;
    return track.x + KnobOffsetFromValue(slider.GetValue(), slider.GetMin(), slider.GetMax(), track.width);
}
