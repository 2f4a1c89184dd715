/*
 * Builds and paints the bottom button row. The constructor creates a child control for each kind
 * present in the spec map, in a fixed left-to-right order, inside a horizontal strip padded above
 * and below. It also fixes the panel's height to that of a precomputed grey gradient. Later calls
 * find controls by window id or use the stored navigation pointers. Draw paints the gradient row
 * by row and, while navigation is shown, the image-number text in the gap a SizerPosition keeps
 * for it. OK and Yes clicks pass through OnDefaultButton before they reach the dialog.
 */
#include "widgets/controls/DialogButtonPanel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "widgets/controls/CheckBox.h"
#include "widgets/controls/DialogButton.h"
#include "widgets/controls/Separator.h"
#include "widgets/controls/SizeButton.h"
#include "widgets/controls/SizerPosition.h"
#include "widgets/draw/SkinPalette.h"

// OK and Yes clicks from the row are routed to OnDefaultButton, which may rewrite their id and
// then lets them continue upward.
wxBEGIN_EVENT_TABLE(DialogButtonPanel, wxPanel) EVT_PAINT(DialogButtonPanel::OnPaint)
    EVT_ERASE_BACKGROUND(DialogButtonPanel::OnEraseBackground)
        EVT_BUTTON(wxID_OK, DialogButtonPanel::OnDefaultButton)
            EVT_BUTTON(wxID_YES, DialogButtonPanel::OnDefaultButton) wxEND_EVENT_TABLE()

                namespace
{

    // A dark gradient, one row per pixel of the row's height.
    wxImage BackgroundColumn(int height)
    {
        wxImage column(1, height);
        for (int y = 0; y < height; ++y)
        {
            // The grey falls linearly from 46 at the top row to 30 at the bottom; for the 39-pixel
            // row, y = 19 gives 46 - 304 / 38 = 38. Heights passed here are 34 or 39, so the
            // divisor is never zero.
            const unsigned char grey = static_cast<unsigned char>(46 - 16 * y / (height - 1));
            column.SetRGB(0, y, grey, grey, grey);
        }
        return column;
    }

    const DialogButtonSpec* Find(const DialogButtonSpecMap& specs, int kind)
    {
        const auto found = specs.find(kind);
        // Returns a pointer into the caller's map, or nullptr when the kind has no spec.
        return found == specs.end() ? nullptr : &found->second;
    }

} // namespace

DialogButtonPanel::DialogButtonPanel(wxWindow* parent, const DialogButtonSpecMap& specs, int flags)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
    namespace K = DialogButtonKind;
    // Compact picks the shorter gradient and the smaller padding further down.
    const bool compact = flags & Compact;
    SetBackgroundColour(palette::ButtonStripFace);
    background_ = BackgroundColumn(compact ? 34 : 39);
    // Minimum and maximum height are both the gradient's height, so the panel keeps exactly the
    // height Draw paints while its width stays free.
    SetSizeHints(wxSize(-1, background_.GetHeight()), wxSize(-1, background_.GetHeight()));

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    // Creates a button only when its kind has a spec, taking the spec's id, label and tooltip; a
    // nullptr result leaves that slot out of the strip.
    const auto makeButton = [&](int kind, const char* name) -> DialogButton*
    {
        const DialogButtonSpec* spec = Find(specs, kind);
        if (!spec)
            return nullptr;
        return new DialogButton(this, spec->id, spec->label, spec->tooltip, wxDefaultPosition, wxDefaultSize,
                                0, name);
    };

    if (DialogButton* help = makeButton(K::Help, "Help"))
        strip->Add(help, 0, wxEXPAND | wxLEFT, 4);
    if (DialogButton* settings = makeButton(K::Settings, "Prefs"))
        strip->Add(settings, 0, wxEXPAND | wxRIGHT, 4);
    if (const DialogButtonSpec* spec = Find(specs, K::CheckBox))
    {
        // The check box starts unticked; its value later decides what OnDefaultButton does.
        checkBox_ = new CheckBox(this, spec->id, spec->label, false);
        strip->Add(checkBox_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 11);
    }
    // The navigation group sits between two stretch spacers, which centre it in the free space.
    // Without Previous and Next neither the group nor its first spacer is added, and an
    // ImageNumber spec alone is ignored.
    if (Find(specs, K::Previous) || Find(specs, K::Next))
    {
        strip->Add(0, 0, 1, wxEXPAND);
        previous_ = makeButton(K::Previous, "Prev");
        if (previous_)
            strip->Add(previous_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        if (const DialogButtonSpec* spec = Find(specs, K::ImageNumber))
        {
            // The constructor's label is measured once with the panel font; the reserved gap keeps
            // this first text's width.
            imageNumberText_ = spec->label;
            wxClientDC dc(this);
            dc.SetFont(GetFont());
            const wxSize text = dc.GetTextExtent(imageNumberText_);
            // The marker takes no width; its border reserves the text's.
            imageNumberPlace_ = new SizerPosition(this, wxSize(text.x + 4, text.y), true);
            strip->Add(imageNumberPlace_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, text.x + 4);
        }
        next_ = makeButton(K::Next, "Next");
        if (next_)
            strip->Add(next_, 0, wxALIGN_CENTER_VERTICAL);
    }
    strip->Add(0, 0, 1, wxEXPAND);

    DialogButton* brush = makeButton(K::Brush, "Brush");
    if (brush)
    {
        // Find cannot return nullptr here, because the button exists only when its spec does.
        if (!Find(specs, K::Brush)->enabled)
            brush->Disable();
        strip->Add(brush, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
        // The groove between the brush and Cancel/OK appears only when all three are present.
        if (Find(specs, K::Cancel) && Find(specs, K::OK))
            strip->Add(new Separator(this, wxID_ANY, wxVERTICAL, Separator::DarkGroove, wxDefaultPosition,
                                     wxDefaultSize, 0, "separator"),
                       0, wxEXPAND | wxALL, 2);
    }
    DialogButton* cancel = makeButton(K::Cancel, "Cancel");
    if (cancel)
        strip->Add(cancel, 0, wxEXPAND | wxLEFT, 4);
    DialogButton* ok = makeButton(K::OK, "OK");
    if (ok)
    {
        ok->Enable(Find(specs, K::OK)->enabled);
        strip->Add(ok, 0, wxEXPAND | wxRIGHT, 4);
    }
    DialogButton* yes = makeButton(K::Yes, "Yes");
    if (yes)
    {
        // Yes is highlighted explicitly and takes its enabled state from its spec.
        yes->SetHighlighted(true);
        yes->Enable(Find(specs, K::Yes)->enabled);
        strip->Add(yes, 0, wxEXPAND | wxLEFT, 4);
    }
    DialogButton* no = makeButton(K::No, "No");
    if (no)
        strip->Add(no, 0, wxEXPAND | wxRIGHT, 4);
    if (DialogButton* close = makeButton(K::Close, "Close"))
        strip->Add(close, 0, wxEXPAND | wxLEFT, 4);
    // When both OK and Yes exist, Yes ends up as the dialog's default item because it is set last;
    // a parent that is not a wxDialog gets no default.
    if (auto* dialog = dynamic_cast<wxDialog*>(parent))
    {
        if (ok)
            dialog->SetDefaultItem(ok);
        if (yes)
            dialog->SetDefaultItem(yes);
    }

    // The row's main buttons share the widest one's width.
    int common = 0;
    // The widest best width is taken over all five main buttons, but only the brush, No (or Cancel
    // when No is absent) and Yes (or OK when Yes is absent) are pinned to it. For example, best
    // widths 70, 80 and 64 for brush, Cancel and OK make all three 80 wide.
    for (DialogButton* button : {brush, cancel, ok, yes, no})
        if (button)
            common = std::max(common, button->GetBestSize().x);
    for (DialogButton* button : {brush, no ? no : cancel, yes ? yes : ok})
        if (button)
        {
            button->SetMinSize(wxSize(common, -1));
            button->SetMaxSize(wxSize(common, -1));
        }

    // Compact rows pad 3 pixels above and 3 below; full rows pad 5 and 6, within the 34 or 39
    // pixels fixed above.
    const int above = compact ? 3 : 5, below = compact ? 3 : 6;
    column->AddSpacer(above);
    column->Add(strip, 1, wxEXPAND);
    column->AddSpacer(below);
    outer->Add(column, 1, wxEXPAND);
    // The size grip goes outside the padded column, aligned to the bottom, and is given the parent
    // window.
    if (const DialogButtonSpec* spec = Find(specs, K::SizeGrip))
        outer->Add(new SizeButton(this, spec->id, parent, 0), 0, wxALIGN_BOTTOM);
    SetSizer(outer);
}

void DialogButtonPanel::ShowNavigation(bool show)
{
    // Without both buttons nothing changes, navigationShown_ included, so Draw keeps its previous
    // decision about the number text.
    if (!previous_ || !next_)
        return;
    navigationShown_ = show;
    previous_->Show(show);
    next_->Show(show);
    // Layout re-arranges the strip; hidden windows take no space in a sizer.
    Layout();
}

void DialogButtonPanel::SetNavigationState(bool previousEnabled, bool nextEnabled, const wxString& text)
{
    if (!previous_ || !next_)
        return;
    previous_->Enable(previousEnabled);
    next_->Enable(nextEnabled);
    // Only the text changes, while its gap keeps the constructor's width; Refresh makes Draw paint
    // the new text.
    imageNumberText_ = text;
    Refresh();
}

void DialogButtonPanel::SetButton(int id, const wxString& label, const wxString& tooltip, bool enabled)
{
    // FindWindow searches this panel and its descendants by id, so any control of the row, the
    // check box included, can be changed.
    wxWindow* window = FindWindow(id);
    if (!window)
        return;
    window->SetLabel(label);
    window->SetToolTip(tooltip);
    window->Enable(enabled);
}

void DialogButtonPanel::EnableButton(int id, bool enable)
{
    if (wxWindow* window = FindWindow(id))
        window->Enable(enable);
}

void DialogButtonPanel::OnDefaultButton(wxCommandEvent& event)
{
    // When the check box is ticked the click's id becomes wxID_YESTOALL; Skip lets the event
    // propagate to the dialog either way.
    if (checkBox_ && checkBox_->GetValue())
        event.SetId(wxID_YESTOALL);
    event.Skip();
}

void DialogButtonPanel::Draw(wxDC& dc)
{
    const int width = GetClientSize().x;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // One horizontal line is drawn per gradient row, each in that row's grey.
    for (int y = 0; y < background_.GetHeight(); ++y)
    {
        dc.SetBrush(wxBrush(
            wxColour(background_.GetRed(0, y), background_.GetGreen(0, y), background_.GetBlue(0, y))));
        dc.DrawRectangle(0, y, width, 1);
    }
    // The number text is drawn only when it is non-empty, navigation is shown and a gap was
    // reserved.
    if (imageNumberText_.empty() || !navigationShown_ || !imageNumberPlace_)
        return;
    // Centred in the gap reserved for the first text; a longer one spills over it.
    const wxPoint place = imageNumberPlace_->GetPosition();
    dc.SetFont(GetFont());
    dc.SetTextForeground(palette::ButtonStripText);
    const int textWidth = dc.GetTextExtent(imageNumberText_).x;
    // Centring uses the width stored at construction. A 44-pixel gap and a 40-pixel text put the
    // text 2 pixels in, while a 50-pixel text gives -3 and starts left of the gap.
    dc.DrawText(imageNumberText_, place.x + (imageNumberPlace_->GetStoredSize().x - textWidth) / 2, place.y);
}

void DialogButtonPanel::OnPaint(wxPaintEvent&)
{
    // Painting reuses Draw, which callers can also give any other DC.
    wxPaintDC dc(this);
    Draw(dc);
}
