#pragma once

#include <wx/event.h>

// Sent to every dialog when the program is asked to stop (a stop signal): the user may be gone, so
// no dialog waits for an answer. Each answers the way that changes no file, as Cancel or Skip would.
wxDECLARE_EVENT(EVT_STOP_ASKED, wxCommandEvent);

// Sends EVT_STOP_ASKED to every dialog; a modal one still running after it, such as a toolkit
// dialog that knows nothing of it, ends with wxID_CANCEL.
void AnswerDialogsForStop();
