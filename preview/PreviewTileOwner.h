#pragma once

#include <wx/gdicmn.h>

class PreviewBuffer;
class wxEvtHandler;

// What a tile needs of the preview that holds it.
class PreviewTileOwner
{
public:
    // Queues the block on the scheduler; the estimated wait, 0 without a scheduler.
    virtual int RequestBuffer(PreviewBuffer* buffer) = 0;
    // Whether blocks are computed by the scheduler's worker rather than by their readers.
    virtual bool HasScheduler() const = 0;
    // Repaints the window area of an image rectangle.
    virtual void RefreshImageRect(const wxRect& rect) = 0;
    // Receives the tiles' piece events.
    virtual wxEvtHandler* GetPieceHandler() = 0;

protected:
    ~PreviewTileOwner() = default;
};
