#pragma once

#include <wx/event.h>

// Hands a control's events of the given types, as they pass `through`, to the creator's handler
// method on its sink: the column handles none of its routed controls itself.
template <typename... EventTags>
void RouteToSink(wxEvtHandler& through, wxWindowID controlId, wxEvtHandler* eventSink,
                 wxObjectEventFunction eventHandler, const EventTags&... types)
{
    (through.Bind(types, eventHandler, eventSink, controlId), ...);
}
