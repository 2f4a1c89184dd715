#pragma once

class wxTopLevelWindow;

// Whether an active window's keys go nowhere. GTK hands a window's keys only to the control that
// holds its focus: a window shown while another still had the focus may get none, and a control
// disabled or hidden while it has the focus takes it with it.
bool KeyboardFocusLost(wxTopLevelWindow& window);
