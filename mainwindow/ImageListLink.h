/*
 * Forwards the image list's count and names to the window; each name has malformed UTF-8 replaced
 * before it becomes a wxString.
 */
#pragma once

#include "host/ImageHost.h"
#include "mainwindow/RIRHostDialog.h"
#include "qor/text/CodePages.h"

// Hands the open-image list's reports to the main window.
class ImageListLink : public ImageListObserver
{
public:
    explicit ImageListLink(RIRHostDialog& window) : window(window) {}

    void SetImageCount(int32_t count) override { window.SetImageCount(count); }
    void AddImageName(const std::string& path, int32_t code, bool last) override
    {
        window.AddImageName(wxString::FromUTF8(qor::text::replaceMalformedUtf8(path)), code, last);
    }

private:
    // Held by reference, so the window must outlive the link.
    RIRHostDialog& window;
};
