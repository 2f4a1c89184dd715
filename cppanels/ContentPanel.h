#pragma once

class wxPanel;
class wxWindow;

// A borderless panel with tab traversal, named "panel", holding an empty vertical sizer: the
// content of every section of the column.
wxPanel* MakeContentPanel(wxWindow* parent);
