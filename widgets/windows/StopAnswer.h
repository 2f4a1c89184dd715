#pragma once

#include <wx/event.h>

class wxDialog;

// Sent to every dialog when the program is asked to stop (a stop signal): the user may be gone, so
// no dialog waits for an answer. Each answers the way that changes no file, as Cancel or Skip would.
wxDECLARE_EVENT(EVT_STOP_ASKED, wxCommandEvent);

// Sends EVT_STOP_ASKED to every dialog shown without a modal loop, and to the innermost dialog in
// a modal loop; that one, such as a toolkit dialog that knows nothing of it, ends with wxID_CANCEL
// if still running after it. The dialogs around it are answered at later calls, once its loop has
// ended: an outer loop asked to end first would go on waiting for the inner one.
void AnswerDialogsForStop();

// The dialog whose modal loop runs innermost, the toolkit's own included; null when none runs.
wxDialog* InnermostModalDialog();
