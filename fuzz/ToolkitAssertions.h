#pragma once

// A fuzz target that links the toolkit counts any of its assertions as a crash: the toolkit's own
// handler only prints one and goes on, and the input would pass.

#include <cstdlib>

#include <wx/debug.h>
#include <wx/string.h>

inline void AbortOnToolkitAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    std::abort();
}

// Installs the handler once; called first by each input.
inline void AbortOnToolkitAssertions()
{
    static const bool installed = (wxSetAssertHandler(AbortOnToolkitAssertion), true);
    (void)installed;
}
