#pragma once

// The settings dialog's choices: the position of a stored value in its list, and the value a
// position stores. A stored value outside a list shows as the list's first entry (monthly for the
// update interval) and is replaced by that entry's value on OK.
int ZoomPosition(long stored);
long ZoomStored(int position);
int PreviewPosition(long stored);
long PreviewStored(int position);
int AppearancePosition(long stored);
long AppearanceStored(int position);
// Positions and stored values coincide: small, medium, large.
int ControlPointSizePosition(long stored);
int UpdateIntervalPosition(long stored);
long UpdateIntervalStored(int position);
