#pragma once

class wxWindow;

// Gives `window` a sizer that holds `content` (may be null) stretched to fill it, inset by the
// given margins.
void SetMarginSizer(wxWindow* window, wxWindow* content, int top, int left, int right, int bottom);
