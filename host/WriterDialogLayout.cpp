/*
 * Places the writer dialog's controls from the client size. With an error, the buttons anchor to
 * the bottom-right corner, the error text sits above them and the bar above the text; otherwise
 * the bar is a fixed distance from the bottom.
 */
#include "host/WriterDialogLayout.h"

WriterDialogLayout LayOutWriterDialog(const wxSize& client, bool errorShown,
                                      const WriterDialogButtons& buttons, int textHeight)
{
    WriterDialogLayout layout;
    const int width = client.x - 2 * kWriterDialogMargin;
    // For a client height of 102 the bar's top is 60, so its bottom (60 + 19) lies 23 above the
    // edge, one margin.
    int barTop = client.y - 42;
    if (errorShown)
    {
        const auto corner = [&](const wxSize& size)
        { return wxPoint(client.x - kWriterDialogMargin - size.x, client.y - kWriterDialogMargin - size.y); };
        layout.okButton = corner(buttons.ok);
        layout.skipButton = corner(buttons.skip);
        layout.retryButton = wxPoint(layout.skipButton.x - 15 - buttons.retry.x, layout.skipButton.y);
        layout.errorText = wxPoint(kWriterDialogMargin, layout.skipButton.y - 10 - textHeight);
        // The 29 leaves 10 pixels between the bar's bottom (19 high) and the text.
        barTop = layout.errorText.y - 29;
    }
    layout.progressBar = wxRect(kWriterDialogMargin, barTop, width, 19);
    return layout;
}

int WriterDialogErrorHeight(int textHeight, int buttonHeight)
{
    return kWriterDialogHeight + textHeight + 20 + buttonHeight;
}

wxPoint WriterStatusTextPosition(const wxRect& progressBar, int textHeight)
{
    return wxPoint(progressBar.x, progressBar.y - 14 - textHeight);
}
