#pragma once

// Where a slider's knob is, as its paint draws it and as its value puts it.
class Slider;

// The column of the knob's tip: the middle of the knob's ink on its bottom row, painted by the
// slider's own paint routine; -1 when no knob is drawn there.
int DrawnKnobCentre(Slider& slider);

// The column of the knob's tip for the slider's value on its track.
int KnobCentreForValue(const Slider& slider);
