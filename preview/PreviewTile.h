#pragma once

#include "preview/PreviewBufferLink.h"

#include <memory>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

class BitmapHelper;
class FullImageBufferSet;
class PreviewBuffer;
class PreviewTileOwner;

// The command id of the event that asks a tile to convert its next piece.
inline constexpr int TilePieceEventId = 2000;

// One rectangle of the image on screen, for both sides of the view: the original (left, from the
// source block) and the effect (right, from the filtered block). Each side is rendered into a
// display image and converted into bitmaps piece by piece, one piece per posted event, so that a
// large tile never holds up the window. While a block waits in the scheduler's queue the
// whole-image set's coarse result stands in for it.
class PreviewTile : public PreviewBufferLink
{
public:
    PreviewTile();
    PreviewTile(PreviewTileOwner* owner, const wxRect& rect, int zoomNum, int zoomDen, double printScale,
                PreviewBuffer* leftBlock, PreviewBuffer* rightBlock, PreviewBuffer* alphaBlock,
                FullImageBufferSet* set, BitmapHelper* displayHelper, int colourView,
                bool originalShown = true);
    ~PreviewTile() override;

    // Code 0: a block changed; code 1: a block of the whole-image set goes away.
    void OnBufferChanged(PreviewBuffer* buffer, BufferChange change) override;

    // The original's side is drawn only while the view shows it: in the edited view alone it would
    // cost a zoom or a new photograph half its work and memory for nothing.
    void ShowOriginal(bool shown) { originalShown_ = shown; }
    // Bring a side up to date; true when its image changed. The original's side, unless shown, is
    // left as it is.
    bool RenderLeft();
    bool RenderRight();
    // Converts one piece; true while more are pending.
    bool RenderNextPiece();
    // The sides shown show their blocks' latest pixels: no piece pending, no block waiting for the
    // worker.
    bool IsSettled() const;
    // The images are dropped and drawn afresh at their next render.
    void SetColourView(int colourView);

    wxRect GetRect() const { return rect_; }
    wxSize GetDisplaySize() const { return displaySize_; }
    wxSize GetPieceCount() const { return wxSize(pieceColumns_, pieceRows_); }
    // Null before the side's first conversion.
    const wxBitmap* GetLeftBitmap() const { return left_.bitmap.get(); }
    const wxBitmap* GetRightBitmap() const { return right_.bitmap.get(); }
    // At print scale 1 the bitmap itself.
    const wxBitmap* GetLeftScaledBitmap() const
    {
        return left_.scaled ? left_.scaled.get() : left_.bitmap.get();
    }
    const wxBitmap* GetRightScaledBitmap() const
    {
        return right_.scaled ? right_.scaled.get() : right_.bitmap.get();
    }
    const wxImage* GetLeftImage() const { return left_.image.get(); }
    const wxImage* GetRightImage() const { return right_.image.get(); }
    // The alpha plane of the images, or null.
    wxColour GetSourceColour(wxPoint point);
    bool GetSourcePixel(wxPoint point, short values[4]);
    bool GetEffectPixel(wxPoint point, short values[4]);

private:
    struct Side
    {
        PreviewBuffer* block = nullptr;
        PreviewBuffer* fallback = nullptr;
        int generation = 0;
        int alphaGeneration = 0;
        std::unique_ptr<wxImage> image;
        std::unique_ptr<wxBitmap> bitmap;
        std::unique_ptr<wxBitmap> scaled;
        int cursor = 0;
        int stop = -1;
    };

    bool RenderSide(Side& side, bool right);
    // Draws the colour layer; true when something was drawn.
    bool RenderColour(Side& side, bool right, bool fresh);
    bool RenderAlphaLayer(Side& side, bool fresh);
    // The scheduler's wait for the block.
    int Request(PreviewBuffer* block);
    void Draw(Side& side, PreviewBuffer* from);
    void DrawAlpha(Side& side, PreviewBuffer* from);
    void ConvertPiece(Side& side);
    void PostPiece();
    void ReleaseFallbacks();

    int zoomNum_ = 1, zoomDen_ = 1;
    double printScale_ = 1.0;
    PreviewBuffer* alphaBlock_ = nullptr;
    PreviewBuffer* alphaFallback_ = nullptr;
    // The coarse source: the edited side shows it until the filter gave a first result.
    PreviewBuffer* originalFallback_ = nullptr;
    int rightFallbackGeneration_ = 0;
    bool hasAlpha_ = false;
    bool originalShown_ = true;
    wxRect rect_;
    wxSize displaySize_;
    Side left_, right_;
    int colourView_ = 0;
    PreviewTileOwner* owner_ = nullptr;
    BitmapHelper* displayHelper_ = nullptr;
    int pieceColumns_ = 0, pieceRows_ = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PreviewTile);
};
