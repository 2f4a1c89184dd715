/*
 * Copies a rectangle of one image into another one destination tile at a time. The copy is refused
 * before anything is written when either rectangle leaves its image, when a gray source is asked
 * for planes beyond plane 0, or when the mask names a plane the destination lacks. Each piece is
 * found by locking the destination at a single pixel, cutting the rest of the rectangle to the
 * tile that the lock reports, and passing the matching source piece to SelectCopyKernel. Every
 * lock is released before the result is checked.
 */
#include "image/RegionCopy.h"

#include "image/CopyKernels.h"

namespace
{

// Planes a mask addresses: 3 for 7, else one past its highest of bits 0 to 2.
int32_t PlanesAddressed(uint32_t mask)
{
    // Examples: masks 4, 5 and 7 give 3; masks 2 and 3 give 2; mask 1 gives 1; mask 0 gives 0.
    if (mask & 4u)
        return 3;
    if (mask & 2u)
        return 2;
    return (mask & 1u) ? 1 : 0;
}

bool InsideImages(const _qorImage* source, const _qorImage* destination, const qorRect* r, const qorPoint* p)
{
    if (r->x < 0 || r->y < 0 || p->x < 0 || p->y < 0)
        return false;
    // The sums are taken in 64 bits so that a large x plus width cannot overflow. A width or
    // height of zero gives a last index one before the start, which passes the check.
    const int64_t lastSourceColumn = int64_t{r->x} + r->width - 1;
    const int64_t lastSourceRow = int64_t{r->y} + r->height - 1;
    const int64_t lastDestinationColumn = int64_t{p->x} + r->width - 1;
    const int64_t lastDestinationRow = int64_t{p->y} + r->height - 1;
    return lastSourceColumn < source->width && lastDestinationColumn < destination->width &&
           lastSourceRow < source->height && lastDestinationRow < destination->height;
}

} // namespace

int32_t CopyImageRect(const _qorImage* source, _qorImage* destination, const qorRect* r, const qorPoint* p,
                      uint32_t mask)
{
    // These checks let the int32 sums below stay inside both images' widths and heights.
    if (!InsideImages(source, destination, r, p))
        return qorCopyOutsideImage;
    // Only bit 0 may be set for a gray source; mask 0 is also let through here.
    if (source->colourType == qorColourGray && (mask & ~1u) != 0)
        return qorCopyOutsideImage;
    if (mask == 0)
        return qorCopyOk;
    // A plane the destination does not have would be written past its memory.
    if (PlanesAddressed(mask) > destination->channels)
        return qorCopyOutsideImage;

    // Piece by piece, one destination tile at a time, row of tiles by row of tiles.
    const int32_t lastColumn = p->x + r->width - 1;
    const int32_t lastRow = p->y + r->height - 1;
    int32_t result = qorCopyOk;
    int32_t y = p->y;
    while (y <= lastRow)
    {
        int32_t nextRow = y;
        int32_t x = p->x;
        while (x <= lastColumn)
        {
            // A one-pixel request is used so that the lock picks whichever tile holds (x, y). The
            // reported tile bounds, not the request, decide the size of the piece.
            const qorRect pixel{x, y, 1, 1};
            qorTileLock lock;
            destination->accessors->lock(destination, &pixel, qorLockWrite, &lock);
            // Pieces copied before this point stay written.
            if (!lock.views)
                return qorCopyOutsideImage; // no tile holds this part of the destination
            const qorRect tile{lock.x, lock.y, lock.width, lock.height};
            // Starts as the rest of the destination rectangle from (x, y), then is cut to the
            // tile. Example: p = (0, 0), width 100, tile 64 wide at x 0, gives a piece 64 wide,
            // and the next x is 64.
            qorRect piece{x, y, p->x + r->width - x, p->y + r->height - y};
            IntersectRect(&piece, &tile);
            // The same offset from p is applied in the source, starting at r.
            const qorRect sourcePiece{r->x + piece.x - p->x, r->y + piece.y - p->y, piece.width,
                                      piece.height};
            const qorPoint at{x, y};
            result = SelectCopyKernel(source, destination, &sourcePiece, &at, mask);
            destination->accessors->unlock(destination, &lock);
            if (result != qorCopyOk)
                return result;
            x = tile.x + tile.width;
            // The next row of tiles starts below the last tile locked in this row.
            nextRow = tile.y + tile.height;
        }
        y = nextRow;
    }
    return result;
}

int32_t CopyImageRectInPlace(const _qorImage* source, _qorImage* destination, const qorRect* rect,
                             uint32_t mask)
{
    // When both pointers name the same image, the copy would leave the pixels unchanged, so it
    // returns at once without checking the rectangle or the mask.
    if (source == destination)
        return qorCopyOk;
    const qorPoint corner{rect->x, rect->y};
    return CopyImageRect(source, destination, rect, &corner, mask);
}
