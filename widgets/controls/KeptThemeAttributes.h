#pragma once

#include <functional>
#include <optional>

#include <wx/event.h>
#include <wx/window.h>

class wxControl;

// A control's default colours and font as the toolkit's theme gives them, looked up once per
// theme. GTK answers them with fresh style lookups on every call, and every paint asks for them
// three times or more (its paint context takes them on). A window keeps one as a member and
// answers GetDefaultAttributes from it.
class KeptThemeAttributes
{
public:
    using LookUp = std::function<wxVisualAttributes()>;

    // Looks up the toolkit's defaults for `control`.
    explicit KeptThemeAttributes(wxControl& control);
    // Looks up with `lookUp`, and forgets what it kept whenever `window` hears of a new theme.
    KeptThemeAttributes(wxWindow& window, LookUp lookUp);
    ~KeptThemeAttributes();
    KeptThemeAttributes(const KeptThemeAttributes&) = delete;
    KeptThemeAttributes& operator=(const KeptThemeAttributes&) = delete;

    const wxVisualAttributes& Get() const;

private:
    void OnThemeChanged(wxSysColourChangedEvent& event);

    wxWindow& window_;
    LookUp lookUp_;
    mutable std::optional<wxVisualAttributes> kept_;
};
