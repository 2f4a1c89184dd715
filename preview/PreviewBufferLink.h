#pragma once

#include <wx/list.h>
#include <wx/object.h>

class PreviewBuffer;

// What a block tells the holders of its links.
enum class BufferChange
{
    PixelsChanged,
    GoingAway, // the link must release the block inside the call
};

// A holder of a block that wants to hear when it changes or goes away.
class PreviewBufferLink : public wxObject
{
public:
    virtual void OnBufferChanged(PreviewBuffer* buffer, BufferChange change) = 0;

    wxDECLARE_ABSTRACT_CLASS(PreviewBufferLink);
};

WX_DECLARE_LIST(PreviewBufferLink, PreviewBufferLinkList);
