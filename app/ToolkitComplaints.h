#pragma once

// The toolkit's own boxes (a failed assertion, an error it logs) come at moments no stop can answer,
// from idle time or its clean-up, and speak to its developers: they go to stderr instead, and the
// program goes on. Call it before the toolkit starts and again once it has: its start deletes the
// log target it was given.
void KeepToolkitComplaintsOutOfBoxes();
