/*
 * Builds the main window's accelerator table. Control, Control+Alt and Control+Shift combinations
 * drive the zoom, editing and history commands. Unmodified letters switch views and modes, and
 * each of these letters is listed in both lower and upper case, so either character code reaches
 * the same command.
 */
#include "mainwindow/MainWindowAccelerators.h"

#include "mainwindow/RIRHostDialogIds.h"

std::vector<wxAcceleratorEntry> MainWindowAccelerators()
{
    using namespace RIRHostDialogId;
    constexpr int ctrl = wxACCEL_CTRL;
    constexpr int ctrlAlt = wxACCEL_CTRL | wxACCEL_ALT;
    constexpr int ctrlShift = wxACCEL_CTRL | wxACCEL_SHIFT;
    constexpr int none = wxACCEL_NORMAL;
    // Ctrl+Alt+0 comes before Ctrl+0, Ctrl+Shift+A before Ctrl+A and Ctrl+Shift+G before Ctrl+G,
    // so the wider combination is matched first.
    return {
        {ctrlAlt, '0', Zoom100},
        {ctrl, '0', ZoomFit},
        {ctrl, WXK_NUMPAD0, ZoomFit},
        {ctrlAlt, WXK_NUMPAD0, Zoom100},
        {ctrl, 'D', Duplicate},
        {ctrlShift, 'A', AddPointTool},
        {ctrl, 'A', SelectAll},
        {ctrlShift, 'G', Ungroup},
        {ctrl, 'G', Group},
        {ctrl, 'Z', Undo},
        {ctrl, 'Y', Redo},
        {ctrl, 'P', TogglePreview},
        {ctrl, 'C', CopyPoint},
        {ctrl, 'V', PastePoint},
        {none, 'f', FullScreen},
        {none, 'F', FullScreen},
        {none, 'e', SliderSet},
        {none, 'E', SliderSet},
        {none, 'a', PreviewModeA},
        {none, 'h', PreviewModeH},
        {none, 'z', PreviewModeZ},
        {none, 'A', PreviewModeA},
        {none, 'H', PreviewModeH},
        {none, 'Z', PreviewModeZ},
        {none, 'm', LogFileName},
        {none, 'M', LogFileName},
        {none, 's', ToggleAllEffects},
        {none, 'S', ToggleAllEffects},
    };
}
