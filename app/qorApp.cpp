/*
 * Registers `qorApp` for dynamic creation, with an empty event table.
 */
#include "app/qorApp.h"

wxIMPLEMENT_DYNAMIC_CLASS(qorApp, wxApp);

wxBEGIN_EVENT_TABLE(qorApp, wxApp) wxEND_EVENT_TABLE()
