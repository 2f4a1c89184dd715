/*
 * Registers the preview child event classes with wxWidgets' dynamic class information.
 */
#include "preview/PreviewChildEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildEvent, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildEventUpdate, PreviewChildEvent);
wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildEventUpdateVal, PreviewChildEvent);
