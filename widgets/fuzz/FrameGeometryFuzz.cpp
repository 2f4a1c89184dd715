// The saved frame geometry comes from the user's settings file, which anything may have written;
// the program reads it through the settings check.
#include "platform/config/SwitchSettings.h"
#include "platform/config/fuzz/SettingsInput.h"
#include "widgets/windows/FrameGeometry.h"

#include <cstddef>
#include <cstdint>

#include <wx/fileconf.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::config::OpenedSettings settings =
        settings_fuzz::OpenSettings(data, size, platform::config::IsSwitchSetting);
    const DisplayLayout layout{wxSize(1600, 1200),
                               wxRect(0, 0, 1600, 1160),
                               {wxRect(0, 0, 1600, 1200), wxRect(1600, 200, 1280, 800)}};
    const wxRect rect =
        RestoreGeometryRect(ReadStoredGeometry(*settings.config, ""), layout, wxSize(400, 300), 0.8, 0.8);
    // Whatever was stored, the frame comes out at least its minimum size and no larger than the display.
    if (rect.width < 400 || rect.height < 300 || rect.width > 1600 || rect.height > 1200)
        __builtin_trap();
    return 0;
}
