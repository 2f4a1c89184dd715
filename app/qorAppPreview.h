#pragma once

#include "app/KeyTracking.h"
#include "app/qorApp.h"

class Preview;

// Passes the modifier keys and the space bar, wherever they are pressed, to the one preview that
// registered itself.
class qorAppPreview : public qorApp
{
public:
    bool OnInit() override;
    int FilterEvent(wxEvent& event) override;
    // Null clears.
    void SetPreview(Preview* preview) { keyTarget_ = preview; }

private:
    KeyTracking keys_;
    Preview* keyTarget_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qorAppPreview);
    wxDECLARE_EVENT_TABLE();
};
