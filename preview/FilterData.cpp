/*
 * Registers FilterData for creation by class name, using its default scale of 1.
 */
#include "preview/FilterData.h"

wxIMPLEMENT_DYNAMIC_CLASS(FilterData, wxObject);
