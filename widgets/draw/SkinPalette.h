#pragma once

#include <wx/colour.h>

// The skin's colours by role. Roles that share a value stay apart so one can change alone.
namespace palette
{

struct Rgb
{
    unsigned char red, green, blue;

    operator wxColour() const { return wxColour(red, green, blue); }
};

// The dark panels of the control-point column and the windows built like them.
inline constexpr Rgb PanelFace{53, 53, 53};
inline constexpr Rgb PanelHighlight{72, 72, 72};
inline constexpr Rgb PanelShadow{41, 41, 41};
inline constexpr Rgb PanelRightEdge{62, 62, 62};
inline constexpr Rgb FoldArrow{108, 108, 108};
inline constexpr Rgb FoldCaptionText{130, 130, 130};
inline constexpr Rgb FoldAreaFace{41, 41, 41};
inline constexpr Rgb ControlPointListText{157, 157, 157};
inline constexpr Rgb ControlPointListFace{51, 51, 51};
inline constexpr Rgb FilterNameText{158, 158, 158};
inline constexpr Rgb DetailsGround{27, 27, 27};

// The control-point list.
inline constexpr Rgb ListGround{27, 27, 27};
inline constexpr Rgb ListBand{36, 36, 36};
inline constexpr Rgb ListShadow{10, 10, 10};
inline constexpr Rgb ListText{154, 154, 154};
inline constexpr Rgb ListSelectedText{255, 160, 20};

// Sliders, muted while they take no input.
inline constexpr Rgb SliderTrack{10, 10, 10};
inline constexpr Rgb SliderTrackShade{71, 71, 71};
inline constexpr Rgb SliderMutedTrack{29, 29, 29};
inline constexpr Rgb SliderMutedTrackShade{53, 53, 53};
inline constexpr Rgb SliderKnob{154, 154, 154};
inline constexpr Rgb SliderMutedKnob{75, 75, 75};
inline constexpr Rgb SliderKnobLine{29, 29, 29};
inline constexpr Rgb SliderText{154, 154, 154};
inline constexpr Rgb SliderMutedText{80, 80, 80};
inline constexpr Rgb SliderFieldShade{80, 80, 80};

// The progress bar's empty part.
inline constexpr Rgb ProgressEmpty{34, 34, 34};

// Text on the dark panels.
inline constexpr Rgb DarkPanelText{154, 154, 154};
inline constexpr Rgb DarkPanelTextIdle{119, 119, 119};
inline constexpr Rgb DarkPanelTextDisabled{93, 93, 93};
inline constexpr Rgb DarkPanelLabel{173, 173, 173};

// Grooves and separators: a dark line beside a lighter one.
inline constexpr Rgb DarkGroove{10, 10, 10};
inline constexpr Rgb DarkGrooveLight{71, 71, 71};
inline constexpr Rgb LightGroove{200, 200, 200};
inline constexpr Rgb LightGrooveLight{233, 233, 233};
inline constexpr Rgb BlackLine{0, 0, 0};

// Text buttons on a light and on a dark ground.
inline constexpr Rgb LightButtonText{67, 67, 67};
inline constexpr Rgb LightButtonTextHover{0, 0, 0};
inline constexpr Rgb LightButtonTextDisabled{160, 160, 160};
inline constexpr Rgb DarkButtonText{152, 152, 152};
inline constexpr Rgb DarkButtonTextHover{223, 223, 223};
inline constexpr Rgb DarkButtonTextDisabled{84, 84, 84};

// The OK and Cancel strip at the foot of a window, and its buttons.
inline constexpr Rgb ButtonStripFace{50, 50, 50};
inline constexpr Rgb ButtonStripText{152, 152, 152};
inline constexpr Rgb DialogButtonText{163, 163, 163};
inline constexpr Rgb DialogButtonTextDisabled{100, 100, 100};

// A slider's value field while it is being edited.
inline constexpr Rgb ValueFieldSelection{110, 110, 110};

// Light dialogs (messages, settings).
inline constexpr Rgb LightDialogFace{233, 233, 233};
inline constexpr Rgb LightDialogText{1, 1, 1};
inline constexpr Rgb LightDialogFrame{53, 53, 53};
inline constexpr Rgb LightDialogTitle{53, 53, 53};

// The round-edged notebook: its page and its tab row.
inline constexpr Rgb NotebookFace{219, 219, 219};
inline constexpr Rgb TabText{105, 105, 105};
inline constexpr Rgb TabRowLine{227, 227, 227};
inline constexpr Rgb TabRowShadow{201, 201, 201};
inline constexpr Rgb TabRowFace{233, 233, 233};
inline constexpr Rgb TabTopLine{246, 246, 246};
inline constexpr Rgb TabFace{233, 233, 233};

// The writer's status line: the text over a one-pixel shadow.
inline constexpr Rgb StatusFace{41, 41, 41};
inline constexpr Rgb StatusTextShadow{0, 0, 1};
inline constexpr Rgb StatusText{173, 173, 173};

// Control points on the image: their lines and the ticks of their sliders.
inline constexpr Rgb ControlPointDarkLine{41, 41, 41};
inline constexpr Rgb ControlPointGreyLine{130, 130, 130};
inline constexpr Rgb ControlPointTick{170, 170, 170};

// The preview: the check pattern behind transparency, the working plate and its progress line.
inline constexpr Rgb TransparencyCheck{192, 192, 192};
inline constexpr Rgb WorkingText{233, 233, 233};
inline constexpr Rgb WorkingProgress{255, 168, 29};

// The preview's frame in each skin: background, title text, title shade.
inline constexpr Rgb FrameBackground[3] = {{177, 177, 177}, {129, 129, 129}, {48, 46, 52}};
inline constexpr Rgb FrameTitleText[3] = {{42, 42, 42}, {42, 42, 42}, {198, 198, 198}};
inline constexpr Rgb FrameTitleShade[3] = {{208, 208, 208}, {157, 157, 157}, {0, 0, 0}};

// The mark in the title bar: its ring and the name.
inline constexpr Rgb TitleMarkRing{240, 150, 40};
inline constexpr Rgb TitleMarkName{200, 200, 200};

// The window icon.
inline constexpr Rgb IconRim{41, 41, 41};
inline constexpr Rgb IconFace{27, 27, 27};
inline constexpr Rgb IconRing{240, 150, 40};
inline constexpr Rgb IconCentre{250, 250, 250};

} // namespace palette
