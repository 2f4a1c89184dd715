/*
 * Caches the lookup's result until the window receives a system colour change, which empties the
 * cache so the next Get looks up again; the destructor unbinds the handler.
 */
#include "widgets/controls/KeptThemeAttributes.h"

#include <wx/control.h>

// Qualifying wxControl:: bypasses overrides that answer from this cache.
KeptThemeAttributes::KeptThemeAttributes(wxControl& control)
    : KeptThemeAttributes(control, [&control] { return control.wxControl::GetDefaultAttributes(); })
{
}

KeptThemeAttributes::KeptThemeAttributes(wxWindow& window, LookUp lookUp)
    : window_(window), lookUp_(std::move(lookUp))
{
    window_.Bind(wxEVT_SYS_COLOUR_CHANGED, &KeptThemeAttributes::OnThemeChanged, this);
}

KeptThemeAttributes::~KeptThemeAttributes()
{
    window_.Unbind(wxEVT_SYS_COLOUR_CHANGED, &KeptThemeAttributes::OnThemeChanged, this);
}

void KeptThemeAttributes::OnThemeChanged(wxSysColourChangedEvent& event)
{
    kept_.reset();
    event.Skip();
}

const wxVisualAttributes& KeptThemeAttributes::Get() const
{
    if (!kept_)
        kept_ = lookUp_();
    return *kept_;
}
