#pragma once

class wxTopLevelWindow;

// Whether an active window's keys go nowhere. GTK hands a window's keys only to the control that
// holds its focus: a window shown while another still had the focus may get none, and a control
// disabled or hidden while it has the focus takes it with it. The toolkit may then still name a
// control of another window, one given the focus while it was disabled above all, which never
// took it: only a focus in the window, or in a window it opened, reaches it.
bool KeyboardFocusLost(wxTopLevelWindow& window);
