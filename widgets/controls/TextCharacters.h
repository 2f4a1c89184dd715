#pragma once

#include <wx/string.h>

// Character classes of the single-line text editor; whole characters, not code units.

// Whether a character event inserts its character: `keyCode` is the event's key code (WXK_NONE for
// characters beyond Latin-1), `character` its Unicode character (WXK_NONE for keys without one).
// Control characters and the special keys are refused; the keypad's digit and operator keys insert.
bool IsInsertableKey(int keyCode, wxUniChar character);
// Whether a pasted character is kept: control characters are dropped.
bool IsPastableChar(wxUniChar character);
// Word boundaries for Ctrl+Left and Ctrl+Right: everything but letters and digits of any script.
bool IsWordSeparator(wxUniChar character);
