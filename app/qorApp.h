#pragma once

#include <wx/app.h>

// The toolkit application of the program's family. Start-up takes the command line as it is: every
// argument is an image path, so the toolkit's option parsing is left out.
class qorApp : public wxApp
{
public:
    bool OnInit() override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(qorApp);
    wxDECLARE_EVENT_TABLE();
};
