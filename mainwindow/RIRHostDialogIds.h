#pragma once

#include <wx/defs.h>

#include "host/SharedCommandIds.h"

// Window and command ids of the main window. Accelerators arrive as menu commands with these ids;
// the posted ones come as wxEVT_COMMAND_ENTER events the window sends itself.
namespace RIRHostDialogId
{
inline constexpr int ControlPanel = 1000;
inline constexpr int MainPreview = 1001;
inline constexpr int NavigatorNotify = 1002;
inline constexpr int Settings = 1003;
inline constexpr int ZoomFit = 1005;
inline constexpr int Zoom100 = 1006;
inline constexpr int FilterThread = 1009;
inline constexpr int FinishStep = 1013; // a step the finish posts to the window itself
inline constexpr int PreviewModeA = 1010;
inline constexpr int PreviewModeH = 1011;
inline constexpr int PreviewModeZ = 1012;
inline constexpr int LogFileName = 1014;
inline constexpr int ToggleAllEffects = 1015;
inline constexpr int Duplicate = 1016;
inline constexpr int SelectAll = 1017;
inline constexpr int Group = 1018;
inline constexpr int Ungroup = 1019;
inline constexpr int ControlPointEvent = 1020;
inline constexpr int AddPointTool = 1021;
inline constexpr int FirstDisplayTimer = 2030;
inline constexpr int Previous = 2032;
inline constexpr int Next = 2033;
inline constexpr int ImageLoaded = 2034;
inline constexpr int LoadProgressTimer = 2035;
inline constexpr int LoadErrors = 2036;
inline constexpr int CloseImage = wxID_CLOSE;
inline constexpr int Help = wxID_HELP;
inline constexpr int Preferences = wxID_PREFERENCES;
inline constexpr int OK = wxID_OK;
inline constexpr int Cancel = wxID_CANCEL;
inline constexpr int Brush = 5102;
inline constexpr int Undo = 5107;
inline constexpr int Redo = 5108;
inline constexpr int TogglePreview = 5109;
inline constexpr int CopyPoint = 5110;
inline constexpr int PastePoint = 5111;
inline constexpr int FullScreen = 5112;
inline constexpr int SliderSet = 5113;
inline constexpr int UpdateAvailable = SharedCommandId::UpdateAvailable;
} // namespace RIRHostDialogId
