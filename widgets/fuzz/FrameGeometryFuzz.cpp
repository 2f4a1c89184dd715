// The saved frame geometry comes from the user's configuration file, which anything may have written.
#include "widgets/windows/FrameGeometry.h"

#include <cstddef>
#include <cstdint>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The configuration parser reports malformed lines through the log; keep it quiet.
    static wxLogNull quiet;
    wxStringInputStream stream(wxString::FromUTF8(reinterpret_cast<const char*>(data), size));
    wxFileConfig config(stream);
    const DisplayLayout layout{wxSize(1600, 1200),
                               wxRect(0, 0, 1600, 1160),
                               {wxRect(0, 0, 1600, 1200), wxRect(1600, 200, 1280, 800)}};
    const wxRect rect =
        RestoreGeometryRect(ReadStoredGeometry(config, ""), layout, wxSize(400, 300), 0.8, 0.8);
    // Whatever was stored, the frame comes out at least its minimum size and no larger than the display.
    if (rect.width < 400 || rect.height < 300 || rect.width > 1600 || rect.height > 1200)
        __builtin_trap();
    return 0;
}
