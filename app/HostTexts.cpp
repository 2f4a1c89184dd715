/*
 * Holds the host's built-in English text table as one XML document. LoadLocalisation hands it to
 * StartLocalization as the texts that back up the files in the data folder's "loc". Nested key
 * elements spell the path of each text, and each leaf holds one language element with the
 * regioncode "en:us". The keys under Toolbar.ControlPoints are the label keys of the adjustment
 * table without their "@RIRHost." prefix. Each has a sibling ending in "Abbrev", because the
 * registry appends that to find an abbreviation. Renaming a key here breaks every lookup of that
 * path.
 */
#include "app/HostTexts.h"

// The host's English texts; translations come from "loc/DADOdov.loc" beside the executable.
const char* HostLocalizationText()
{
    // A raw string literal closed by )loc" lets the XML keep its quotes without escapes, and the
    // returned pointer is valid for the whole run. Inside a raw string, the "\n" of NoBrowser,
    // ImagesNotWritten, ImagesNotLoaded and GeneralMulti is a backslash followed by n, not a line
    // break. Placeholders such as %total, %current, %file, %fileName, %fileList and %address stay
    // literal here. The FillLight text reads "Shadow Adjustments" and sits beside the Shadow
    // adjustment's row.
    return R"loc(<?xml version="1.0" encoding="UTF-8"?>
<localization>
  <key name="CtrlPanel">
    <key name="View">
      <key name="Loupe">
        <key name="Title">
          <language regioncode="en:us">Loupe</language>
        </key>
      </key>
      <key name="Navigator">
        <key name="Title">
          <language regioncode="en:us">Navigator</language>
        </key>
      </key>
    </key>
  </key>
  <key name="DialogButtons">
    <key name="SingleOK">
      <key name="Label">
        <language regioncode="en:us">Save</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Apply the changes and save the image.</language>
      </key>
    </key>
    <key name="MultiOK">
      <key name="Label">
        <language regioncode="en:us">Save %total</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Apply the changes and save all %total images.</language>
      </key>
    </key>
    <key name="Cancel">
      <key name="Label">
        <language regioncode="en:us">Cancel</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Close without saving.</language>
      </key>
    </key>
    <key name="Help">
      <key name="Label">
        <language regioncode="en:us">Help</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Open the help pages in the web browser.</language>
      </key>
    </key>
    <key name="Settings">
      <key name="Label">
        <language regioncode="en:us">Settings</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Choose the start-up defaults and how often to check for updates.</language>
      </key>
    </key>
    <key name="Brush">
      <key name="Label">
        <language regioncode="en:us">Brush</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Paint the effect onto the image.</language>
      </key>
    </key>
    <key name="Previous">
      <key name="Label">
        <language regioncode="en:us">Previous</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Go to the previous image.</language>
      </key>
    </key>
    <key name="Next">
      <key name="Label">
        <language regioncode="en:us">Next</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Go to the next image.</language>
      </key>
    </key>
    <key name="ImageNrInfo">
      <language regioncode="en:us">Image %current of %total</language>
    </key>
  </key>
  <key name="ImageLoading">
    <key name="Message">
      <language regioncode="en:us">Loading image...</language>
    </key>
  </key>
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
  <key name="PreviewControlPanel">
    <key name="PrintImpressionCheckbox">
      <key name="Label">
        <language regioncode="en:us">Print impression</language>
      </key>
    </key>
    <key name="Views">
      <key name="FilterbrowserHide">
        <key name="Tooltip">
          <language regioncode="en:us">Hide the filter list.</language>
        </key>
      </key>
      <key name="FilterbrowserTextView">
        <key name="Tooltip">
          <language regioncode="en:us">Show the filter list.</language>
        </key>
      </key>
    </key>
  </key>
  <key name="Processing">
    <key name="OK">
      <key name="Label">
        <language regioncode="en:us">OK</language>
      </key>
    </key>
    <key name="Retry">
      <key name="Label">
        <language regioncode="en:us">Retry</language>
      </key>
    </key>
    <key name="Skip">
      <key name="Label">
        <language regioncode="en:us">Skip</language>
      </key>
    </key>
    <key name="Overwrite">
      <key name="Label">
        <language regioncode="en:us">Overwrite</language>
      </key>
    </key>
    <key name="SingleImage">
      <key name="InitialText">
        <language regioncode="en:us">Processing image</language>
      </key>
      <key name="Progress">
        <language regioncode="en:us">Processing image</language>
      </key>
    </key>
    <key name="MultipleImages">
      <key name="InitialText">
        <language regioncode="en:us">Processing %total images</language>
      </key>
      <key name="Progress">
        <language regioncode="en:us">Processing Image %current of %total</language>
      </key>
    </key>
  </key>
  <key name="SettingsDialog">
    <key name="Title">
      <language regioncode="en:us">Settings</language>
    </key>
    <key name="DialogButtons">
      <key name="OK">
        <key name="Label">
          <language regioncode="en:us">OK</language>
        </key>
      </key>
      <key name="Cancel">
        <key name="Label">
          <language regioncode="en:us">Cancel</language>
        </key>
      </key>
    </key>
    <key name="RIRHost">
      <key name="Description">
        <language regioncode="en:us">These settings apply from the next start.</language>
      </key>
      <key name="TabName">
        <language regioncode="en:us">General</language>
      </key>
      <key name="Zoom">
        <key name="Label">
          <language regioncode="en:us">Zoom at start</language>
        </key>
        <key name="Choices">
          <key name="Zoom100">
            <language regioncode="en:us">100%</language>
          </key>
          <key name="ZoomFull">
            <language regioncode="en:us">Fit to window</language>
          </key>
          <key name="LastUsed">
            <language regioncode="en:us">Last used</language>
          </key>
        </key>
      </key>
      <key name="Preview">
        <key name="Label">
          <language regioncode="en:us">Preview at start</language>
        </key>
        <key name="Choices">
          <key name="Normal">
            <language regioncode="en:us">Single view</language>
          </key>
          <key name="LastUsed">
            <language regioncode="en:us">Last used</language>
          </key>
        </key>
      </key>
      <key name="Appearance">
        <key name="Label">
          <language regioncode="en:us">Background</language>
        </key>
        <key name="Choices">
          <key name="LightGray">
            <language regioncode="en:us">Light gray</language>
          </key>
          <key name="MediumGray">
            <language regioncode="en:us">Medium gray</language>
          </key>
          <key name="DarkGray">
            <language regioncode="en:us">Dark gray</language>
          </key>
          <key name="LastUsed">
            <language regioncode="en:us">Last used</language>
          </key>
        </key>
      </key>
      <key name="Reset">
        <key name="Label">
          <language regioncode="en:us">Reset defaults and warnings</language>
        </key>
      </key>
    </key>
    <key name="Updates">
      <key name="TabName">
        <language regioncode="en:us">Updates</language>
      </key>
      <key name="Interval">
        <key name="Label">
          <language regioncode="en:us">Check for updates</language>
        </key>
        <key name="Choices">
          <key name="CheckOnStart">
            <language regioncode="en:us">At every start</language>
          </key>
          <key name="CheckDay">
            <language regioncode="en:us">Daily</language>
          </key>
          <key name="CheckWeek">
            <language regioncode="en:us">Weekly</language>
          </key>
          <key name="CheckMonth">
            <language regioncode="en:us">Monthly</language>
          </key>
          <key name="CheckManual">
            <language regioncode="en:us">Never</language>
          </key>
        </key>
      </key>
      <key name="CheckUpdate">
        <key name="Label">
          <language regioncode="en:us">Check now</language>
        </key>
      </key>
      <key name="Result">
        <key name="Checking">
          <language regioncode="en:us">Checking for updates...</language>
        </key>
        <key name="Found">
          <language regioncode="en:us">An update is available.</language>
        </key>
        <key name="NotFound">
          <language regioncode="en:us">Lumora is up to date.</language>
        </key>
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
    <key name="ResetButton">
      <key name="Label">
        <language regioncode="en:us">Reset</language>
      </key>
      <key name="Tooltip">
        <language regioncode="en:us">Reset the selected control points.</language>
      </key>
      <key name="Tooltip_Global">
        <language regioncode="en:us">Reset the adjustments of the whole image.</language>
      </key>
    </key>
    <key name="ControlPointList">
      <key name="Title">
        <language regioncode="en:us">Control Point List</language>
      </key>
      <key name="NameControlPoint">
        <key name="Label">
          <language regioncode="en:us">Control Point</language>
        </key>
      </key>
      <key name="NameGroup">
        <key name="Label">
          <language regioncode="en:us">Group</language>
        </key>
      </key>
    </key>
    <key name="ControlPointDetails">
      <key name="Colorpicker">
        <key name="Tooltip">
          <language regioncode="en:us">Pick the color of the selected control point from the image.</language>
        </key>
      </key>
      <key name="ComboboxGlobalSelective">
        <key name="Global">
          <language regioncode="en:us">Whole image</language>
        </key>
        <key name="Selective">
          <language regioncode="en:us">Selected points</language>
        </key>
      </key>
      <key name="MuteCheckBox">
        <key name="Tooltip">
          <language regioncode="en:us">Switch this adjustment on or off.</language>
        </key>
      </key>
    </key>
    <key name="DefaultDialog">
      <key name="RadiusSize">
        <key name="Label">
          <language regioncode="en:us">Size of new control points</language>
        </key>
        <key name="Small">
          <language regioncode="en:us">Small</language>
        </key>
        <key name="Medium">
          <language regioncode="en:us">Medium</language>
        </key>
        <key name="Large">
          <language regioncode="en:us">Large</language>
        </key>
      </key>
      <key name="ShowSliders">
        <key name="BCS">
          <key name="Tooltip">
            <language regioncode="en:us">Show four sliders.</language>
          </key>
        </key>
        <key name="All">
          <key name="Tooltip">
            <language regioncode="en:us">Show all sliders.</language>
          </key>
        </key>
      </key>
    </key>
    <key name="ControlPoints">
      <key name="Brightness">
        <language regioncode="en:us">Brightness</language>
      </key>
      <key name="BrightnessAbbrev">
        <language regioncode="en:us">Br</language>
      </key>
      <key name="Contrast">
        <language regioncode="en:us">Contrast</language>
      </key>
      <key name="ContrastAbbrev">
        <language regioncode="en:us">Co</language>
      </key>
      <key name="Saturation">
        <language regioncode="en:us">Saturation</language>
      </key>
      <key name="SaturationAbbrev">
        <language regioncode="en:us">Sa</language>
      </key>
      <key name="Structure">
        <language regioncode="en:us">Structure</language>
      </key>
      <key name="StructureAbbrev">
        <language regioncode="en:us">St</language>
      </key>
      <key name="FillLight">
        <language regioncode="en:us">Shadow Adjustments</language>
      </key>
      <key name="FillLightAbbrev">
        <language regioncode="en:us">Sh</language>
      </key>
      <key name="Warmth">
        <language regioncode="en:us">Warmth</language>
      </key>
      <key name="WarmthAbbrev">
        <language regioncode="en:us">Wa</language>
      </key>
      <key name="Red">
        <language regioncode="en:us">Red</language>
      </key>
      <key name="RedAbbrev">
        <language regioncode="en:us">R</language>
      </key>
      <key name="Green">
        <language regioncode="en:us">Green</language>
      </key>
      <key name="GreenAbbrev">
        <language regioncode="en:us">G</language>
      </key>
      <key name="Blue">
        <language regioncode="en:us">Blue</language>
      </key>
      <key name="BlueAbbrev">
        <language regioncode="en:us">B</language>
      </key>
      <key name="Hue">
        <language regioncode="en:us">Hue</language>
      </key>
      <key name="HueAbbrev">
        <language regioncode="en:us">Hu</language>
      </key>
    </key>
  </key>
  <key name="UpdateNotificationDialog">
    <key name="Title">
      <language regioncode="en:us">Update available</language>
    </key>
    <key name="MainText">
      <language regioncode="en:us">A new version of Lumora is available.</language>
    </key>
    <key name="DialogButtons">
      <key name="OpenWeb">
        <key name="Label">
          <language regioncode="en:us">Open web page</language>
        </key>
      </key>
      <key name="Ignore">
        <key name="Label">
          <language regioncode="en:us">Ignore</language>
        </key>
      </key>
    </key>
  </key>
  <key name="WarningsErrors">
    <key name="TitleError">
      <language regioncode="en:us">Error</language>
    </key>
    <key name="TitleQuestion">
      <language regioncode="en:us">Question</language>
    </key>
    <key name="TitleWarning">
      <language regioncode="en:us">Warning</language>
    </key>
    <key name="NoFilters">
      <language regioncode="en:us">No image filter could be loaded, so there is nothing to edit.</language>
    </key>
    <key name="NoBrowser">
      <language regioncode="en:us">No web browser could be started. The page is at this address:\n%address</language>
    </key>
    <key name="WarningDelCP">
      <language regioncode="en:us">Do you really want to delete the selected control points?</language>
    </key>
    <key name="FileWriteProtected">
      <language regioncode="en:us">The file %file could not be written because it is write-protected or access to it was denied.</language>
    </key>
    <key name="FileWriteFailed">
      <language regioncode="en:us">The file %file could not be written. The original file has been restored.</language>
    </key>
    <key name="FileChanged">
      <language regioncode="en:us">The file %file was changed by another program after it was opened. Overwrite it with the edited image, or skip it and keep the other program's version?</language>
    </key>
    <key name="FileNotKnownOnDisk">
      <language regioncode="en:us">The file %file was written, but the system could not confirm that it is safely on the disk. If the computer stops before the disk catches up, the earlier version may come back; please check the file.</language>
    </key>
    <key name="ImagesNotWritten">
      <language regioncode="en:us">These images were not saved. Their edits are kept: save again, or cancel to leave them.\n%fileList</language>
    </key>
    <key name="ImagesNotLoaded">
      <language regioncode="en:us">These images could not be loaded and were not saved; their files are unchanged:\n%fileList</language>
    </key>
    <key name="LoadFailed">
      <key name="General">
        <language regioncode="en:us">The file %fileName could not be opened.</language>
      </key>
      <key name="Memory">
        <language regioncode="en:us">The file %fileName could not be opened because the file is too big or there was not enough memory to process the file.</language>
      </key>
      <key name="Access">
        <language regioncode="en:us">The file %fileName could not be opened because it does not exist or access to it was denied.</language>
      </key>
      <key name="FileFormat">
        <language regioncode="en:us">The file %fileName could not be opened because its file format is not supported.</language>
      </key>
      <key name="ColorMode">
        <language regioncode="en:us">The file %fileName could not be opened because the color mode is not supported. Please check the color mode of the image, and ensure it is an RGB (8 or 16-bit), Grayscale or CMYK file.</language>
      </key>
      <key name="NoWIC">
        <language regioncode="en:us">The image could not be loaded because the imaging component is not available.</language>
      </key>
      <key name="Transparency">
        <language regioncode="en:us">The file %fileName could not be opened because it contains transparency information.</language>
      </key>
      <key name="GeneralMulti">
        <language regioncode="en:us">The following files could not be opened:\n%fileList</language>
      </key>
    </key>
  </key>
</localization>
)loc";
}
