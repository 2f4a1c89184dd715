#pragma once

#include <cstdint>

#include <wx/string.h>

#include "mainwindow/ParameterHistory.h"

struct rirFilterTable;

// Tells a filter that one of its parameters changed, through its parameter-changed entry. The
// name goes over as UTF-8 of whatever length; a colour goes over as its unit triple, values of
// other types as nothing (the filter reads them by name). 0 without a filter or an entry.
std::int32_t NotifyFilterParameterChanged(rirFilterTable* filter, const wxString& name,
                                          const ParamObjectPtr& newValue);
