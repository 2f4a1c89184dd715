#pragma once

#include <wx/list.h>
#include <wx/object.h>

class PreviewBuffer;

// A holder of a block that wants to hear when it changes (code 0) or goes away (code 1; the
// link must release the block inside the call).
class PreviewBufferLink : public wxObject
{
public:
    virtual void OnBufferChanged(PreviewBuffer* buffer, int code) = 0;

    wxDECLARE_ABSTRACT_CLASS(PreviewBufferLink);
};

WX_DECLARE_LIST(PreviewBufferLink, PreviewBufferLinkList);
