#pragma once

#include "engine/prep/RowRing.h"
#include "image/ImageRecord.h"

// The opponent-colour conversions over an area (see OpponentColourRows.h for the arithmetic).
// The conversion in reads three 8-bit or 16-bit planes of source and writes Y, Cb, Cr to the same
// rows of a ring of three float planes; the conversion out reads those from an image and writes
// O1, O2, O3, also in place. The area lies in the source image and the destination covers it. They
// run on the calling thread.

void ConvertIn8AnsiC(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertIn16AnsiC(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertOutAnsiC(const _qorImage* source, _qorImage* destination, const qorRect* area);

void ConvertIn8SSE(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertIn16SSE(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertOutSSE(const _qorImage* source, _qorImage* destination, const qorRect* area);

void ConvertIn8SSE2(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertIn16SSE2(const _qorImage* source, const RowRing& destination, const qorRect* area);
void ConvertOutSSE2(const _qorImage* source, _qorImage* destination, const qorRect* area);
