#pragma once

// Every slider of the details display, of both sets, has its knob where its value puts it: the
// rectangle its paint uses and the pixels it paints. An undefined slider is left out.
#include <gtest/gtest.h>

#include "cppanels/CPDetailsdisplay.h"
#include "widgets/controls/Slider.h"
#include "widgets/tests/support/SliderKnob.h"

inline void ExpectKnobsAtTheirValues(const CPDetailsdisplay& details)
{
    for (const bool fullSet : {false, true})
        for (int i = 0; i < (fullSet ? CPDetailsdisplay::sliderCount : CPDetailsdisplay::shortSetCount); ++i)
        {
            Slider* slider = details.GetSlider(i, fullSet);
            if (!slider->IsValueDefined())
                continue;
            SCOPED_TRACE(testing::Message() << "slider " << i << (fullSet ? " of all" : " of four") << " at "
                                            << slider->GetValue());
            const wxRect& knob = slider->GetKnobRect();
            EXPECT_EQ(knob.x + knob.width / 2, KnobCentreForValue(*slider));
            EXPECT_EQ(DrawnKnobCentre(*slider), KnobCentreForValue(*slider));
        }
}
