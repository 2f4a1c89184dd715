#include "app/HostTexts.h"

// The host's English texts; translations come from "loc/DADOdov.loc" beside the executable.
const char* HostLocalizationText()
{
    return R"loc(<?xml version="1.0" encoding="UTF-8"?>
<localization>
  <key name="LevelsAndCurves">
    <key name="Label">
      <language regioncode="en:us">Levels and Curves</language>
    </key>
    <key name="ChanelComboBox">
      <key name="L">
        <language regioncode="en:us">RGB</language>
      </key>
      <key name="R">
        <language regioncode="en:us">Red</language>
      </key>
      <key name="G">
        <language regioncode="en:us">Green</language>
      </key>
      <key name="B">
        <language regioncode="en:us">Blue</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Select the channel to be adjusted.</language>
      </key>
    </key>
    <key name="ResetButton">
      <key name="Label">
        <language regioncode="en:us">Reset</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Reset Levels and Curves to the default values.</language>
      </key>
    </key>
  </key>
  <key name="Toolbar">
    <key name="AddCPButton">
      <key name="Label">
        <language regioncode="en:us">Add Control Point</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Add a Color Control Point to the image. (Shift+Ctrl+A)</language>
      </key>
    </key>
    <key name="Group">
      <key name="Label">
        <language regioncode="en:us">Group</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Turn selected control points into a group. (Ctrl+G)</language>
      </key>
    </key>
    <key name="Ungroup">
      <key name="Label">
        <language regioncode="en:us">Ungroup</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Turn group into individual control points. (Shift+Ctrl+G)</language>
      </key>
    </key>
    <key name="DuplicateButton">
      <key name="Label">
        <language regioncode="en:us">Duplicate</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Duplicate the selected Control Points (Ctrl+D)</language>
      </key>
    </key>
    <key name="DeleteButton">
      <key name="Label">
        <language regioncode="en:us">Delete</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Remove the selected Control Points (Del Key)</language>
      </key>
    </key>
    <key name="ControlPointList">
      <key name="Title">
        <language regioncode="en:us">Control Point List</language>
      </key>
    </key>
    <key name="ControlPoints">
      <key name="Brightness">
        <language regioncode="en:us">Brightness</language>
      </key>
      <key name="Contrast">
        <language regioncode="en:us">Contrast</language>
      </key>
      <key name="Saturation">
        <language regioncode="en:us">Saturation</language>
      </key>
      <key name="Structure">
        <language regioncode="en:us">Structure</language>
      </key>
      <key name="FillLight">
        <language regioncode="en:us">Shadow Adjustments</language>
      </key>
      <key name="Warmth">
        <language regioncode="en:us">Warmth</language>
      </key>
      <key name="Red">
        <language regioncode="en:us">Red</language>
      </key>
      <key name="Green">
        <language regioncode="en:us">Green</language>
      </key>
      <key name="Blue">
        <language regioncode="en:us">Blue</language>
      </key>
      <key name="Hue">
        <language regioncode="en:us">Hue</language>
      </key>
    </key>
  </key>
</localization>
)loc";
}
