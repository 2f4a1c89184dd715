#pragma once

#include <wx/gdicmn.h>

// Where the writer's dialog places its controls for a client size. With an error shown the
// buttons sit in the bottom right corner, the wrapped error text above them and the progress bar
// above the text; otherwise the progress bar sits near the bottom.
struct WriterDialogLayout
{
    wxRect progressBar;
    wxPoint okButton;
    wxPoint skipButton;
    wxPoint retryButton;
    wxPoint errorText;
};

inline constexpr int kWriterDialogWidth = 330;
inline constexpr int kWriterDialogHeight = 102;
inline constexpr int kWriterDialogMargin = 23;

struct WriterDialogButtons
{
    wxSize ok;
    wxSize retry;
    wxSize skip;
};

// textHeight is the wrapped error text's.
WriterDialogLayout LayOutWriterDialog(const wxSize& client, bool errorShown,
                                      const WriterDialogButtons& buttons, int textHeight);
// The dialog's height while an error is shown.
int WriterDialogErrorHeight(int textHeight, int buttonHeight);
// Where the status line is drawn above the progress bar.
wxPoint WriterStatusTextPosition(const wxRect& progressBar, int textHeight);
