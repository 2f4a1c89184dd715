/*
 * Builds a modal two-page settings dialog whose choice lists start at positions mapped from the
 * process-wide configuration. On OK it writes each position back as a stored value and flushes.
 * The host page holds the start-up defaults, the control point size and Reset, which only moves
 * selections and marks the warnings for re-enabling, so nothing reaches the configuration before
 * OK. The updates page holds the interval and Check now, which launches the update checker. The
 * constructor binds the dialog to the parent's end-of-process event, and OK, Cancel or destruction
 * unbinds it.
 */
#include "mainwindow/SettingsDialog.h"

#include "mainwindow/SettingsChoices.h"
#include "mainwindow/UpdateChecker.h"
#include "platform/config/SessionOnlyConfig.h"
#include "platform/config/UpdateKey.h"
#include "widgets/containers/ComboBox.h"
#include "widgets/containers/RoundEdgeNotebookPanel.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Separator.h"
#include "widgets/controls/StaticLayoutText.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include <wx/config.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/process.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Ids of the Reset and Check now buttons, which the event table routes to their handlers.
enum
{
    kResetId = 1000,
    kCheckNowId = 1001,
};

// Keys are localized in the order given, so each entry's position matches the position the
// SettingsChoices functions use.
wxArrayString Entries(std::initializer_list<const char*> keys)
{
    wxArrayString entries;
    for (const char* key : keys)
        entries.Add(*key ? Localize(key) : wxString()); // an empty entry is a separator
    return entries;
}

wxWindow* NewPage(wxWindow* notebook)
{
    return new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL,
                       "panel");
}

// Labels on the left, choices on the right; only the label column grows, and only sideways.
wxFlexGridSizer* NewChoiceGrid(int rows)
{
    // Two columns with 10-pixel gaps; the row count must cover every row added, since each
    // AddChoice call fills one whole row.
    auto* grid = new wxFlexGridSizer(rows, 2, 10, 10);
    grid->AddGrowableCol(0);
    grid->SetFlexibleDirection(wxHORIZONTAL);
    return grid;
}

// Reads the same process-wide configuration object that OnOK writes; the fallback applies when the
// key is absent.
long ReadLong(const char* key, long fallback)
{
    return wxConfigBase::Get()->ReadLong(key, fallback);
}
} // namespace

// Only the four buttons are routed here; the checker's end event is bound on the parent at run
// time instead.
wxBEGIN_EVENT_TABLE(SettingsDialog, DialogBase) EVT_BUTTON(wxID_OK, SettingsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, SettingsDialog::OnCancel) EVT_BUTTON(kResetId, SettingsDialog::OnReset)
        EVT_BUTTON(kCheckNowId, SettingsDialog::OnCheckNow) wxEND_EVENT_TABLE()

            SettingsDialog::SettingsDialog(wxWindow* parent)
{
    Create(parent, wxID_ANY, wxNullBitmap, Localize("@RIRHost.SettingsDialog.Title"), DialogBase::SkinKind,
           wxDefaultPosition, wxSize(500, 550), 0);
    SetBackgroundColour(palette::PanelFace);
    // Settings read from a file with faults are never written back: OK then keeps them for this
    // session only, and the dialog says so.
    const char* description = platform::config::IsSessionOnly(wxConfigBase::Get())
                                  ? "@RIRHost.SettingsDialog.RIRHost.SessionOnly"
                                  : "@RIRHost.SettingsDialog.RIRHost.Description";
    description_ = new StaticLayoutText(this, wxID_ANY, Localize(description), palette::DarkPanelText);
    notebook_ = new RoundEdgeNotebookPanel(this, wxID_ANY, 0);
    notebook_->AddPage(CreateHostPage(), Localize("@RIRHost.SettingsDialog.RIRHost.TabName"), true);
    notebook_->AddPage(CreateUpdatesPage(), Localize("@RIRHost.SettingsDialog.Updates.TabName"), false);
    notebook_->SetSelection(0);

    DialogButtonSpecMap specs;
    // OK and Cancel carry wxID_OK and wxID_CANCEL, the ids the event table sends to OnOK and
    // OnCancel.
    specs[DialogButtonKind::OK] = {DialogButtonKind::OK, wxID_OK,
                                   Localize("@RIRHost.SettingsDialog.DialogButtons.OK.Label"), wxString(),
                                   true};
    specs[DialogButtonKind::Cancel] = {DialogButtonKind::Cancel, wxID_CANCEL,
                                       Localize("@RIRHost.SettingsDialog.DialogButtons.Cancel.Label"),
                                       wxString(), true};
    auto* buttons = new DialogButtonPanel(this, specs, DialogButtonPanel::Compact);

    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* descriptionRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer is 50 pixels tall, which keeps the description row at least that high.
    descriptionRow->Add(1, 50, 1);
    descriptionRow->Add(description_, 0, wxTOP | wxRIGHT, 5); // the spacer pushes it right
    content->Add(descriptionRow, 0, wxEXPAND);
    auto* notebookRow = new wxBoxSizer(wxHORIZONTAL);
    // One-pixel spacers on both sides leave a thin margin while the notebook takes the rest of the
    // width and all of the row's height.
    notebookRow->Add(1, 1);
    notebookRow->Add(notebook_, 1, wxEXPAND);
    notebookRow->Add(1, 1);
    content->Add(notebookRow, 1, wxEXPAND);
    content->Add(buttons, 0, wxEXPAND);
    SetContentSizer(content);

    // Fit may make the window smaller or larger than its start size; the maximums then keep at
    // least 500 by 550, so a fitted 460 by 600 becomes 500 by 600.
    Fit();
    const wxSize fitted = GetSize();
    SetSize(std::max(fitted.x, 500), std::max(fitted.y, 550));
    Centre();

    // Without a parent nothing is bound and connected_ stays false, so DisconnectFromParent does
    // nothing.
    if (parent)
    {
        // This is the same window that OnCheckNow hands to the checker; the handler skips the
        // event so that the parent's own handler still runs.
        parent->Bind(wxEVT_END_PROCESS, &SettingsDialog::OnUpdateCheckerEnded, this);
        connected_ = true;
    }
}

SettingsDialog::~SettingsDialog()
{
    DisconnectFromParent(); // also when the dialog goes without OK or Cancel
}

// connected_ makes this safe to repeat: OK and Cancel unbind before the dialog closes, and the
// destructor's later call then changes nothing.
void SettingsDialog::DisconnectFromParent()
{
    if (connected_ && GetParent())
        GetParent()->Unbind(wxEVT_END_PROCESS, &SettingsDialog::OnUpdateCheckerEnded, this);
    connected_ = false;
}

// Adds one grid row: the localized label in the first column and the choice, in its own row sizer,
// in the second. position must index entries, because entries[position] is read as the starting
// text.
ComboBox* SettingsDialog::AddChoice(wxWindow* page, wxSizer* grid, const char* label,
                                    const wxArrayString& entries, int position)
{
    auto* text =
        new wxStaticText(page, wxID_ANY, Localize(label), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    text->SetFont(GetFont());
    text->SetForegroundColour(palette::LightDialogText);
    auto* choice = new ComboBox(page, wxID_ANY, entries[position], entries, 1, true);
    choice->SetSelection(position);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(choice, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(row, 0, wxALIGN_CENTER_VERTICAL);
    return choice;
}

wxWindow* SettingsDialog::CreateHostPage()
{
    wxWindow* page = NewPage(notebook_);
    // Five rows: zoom, preview, appearance, one empty row and the control point size.
    wxFlexGridSizer* grid = NewChoiceGrid(5);
    // A missing ZoomDefault reads as -1, which ZoomPosition places at 3, the last used entry after
    // the separator.
    zoom_ = AddChoice(page, grid, "@RIRHost.SettingsDialog.RIRHost.Zoom.Label",
                      Entries({"@RIRHost.SettingsDialog.RIRHost.Zoom.Choices.Zoom100",
                               "@RIRHost.SettingsDialog.RIRHost.Zoom.Choices.ZoomFull", "",
                               "@RIRHost.SettingsDialog.RIRHost.Zoom.Choices.LastUsed"}),
                      ZoomPosition(ReadLong("ZoomDefault", -1)));
    // Positions 1 and 4 are separators; a missing key reads as -1 and selects last used at
    // position 5.
    preview_ = AddChoice(page, grid, "@RIRHost.SettingsDialog.RIRHost.Preview.Label",
                         Entries({"@RIRHost.SettingsDialog.RIRHost.Preview.Choices.Normal", "",
                                  "@CommonCtrl.PreviewControlPanel.Views.SplitView.Tooltip",
                                  "@CommonCtrl.PreviewControlPanel.Views.SepView.Tooltip", "",
                                  "@RIRHost.SettingsDialog.RIRHost.Preview.Choices.LastUsed"}),
                         PreviewPosition(ReadLong("PreviewModeDefault", -1)));
    // A missing AppearanceDefault reads as -1 and shows at position 4, after the separator at 3.
    appearance_ = AddChoice(page, grid, "@RIRHost.SettingsDialog.RIRHost.Appearance.Label",
                            Entries({"@RIRHost.SettingsDialog.RIRHost.Appearance.Choices.LightGray",
                                     "@RIRHost.SettingsDialog.RIRHost.Appearance.Choices.MediumGray",
                                     "@RIRHost.SettingsDialog.RIRHost.Appearance.Choices.DarkGray", "",
                                     "@RIRHost.SettingsDialog.RIRHost.Appearance.Choices.LastUsed"}),
                            AppearancePosition(ReadLong("AppearanceDefault", -1)));
    // Both cells of the fourth row stay empty, setting the size choice apart from the three
    // defaults above.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    // Stored values 0 to 2 are positions themselves, and a missing key selects small.
    controlPointSize_ = AddChoice(page, grid, "@RIRHost.Toolbar.DefaultDialog.RadiusSize.Label",
                                  Entries({"@RIRHost.Toolbar.DefaultDialog.RadiusSize.Small",
                                           "@RIRHost.Toolbar.DefaultDialog.RadiusSize.Medium",
                                           "@RIRHost.Toolbar.DefaultDialog.RadiusSize.Large"}),
                                  ControlPointSizePosition(ReadLong("CPSizeDefault", 0)));

    auto* separator = new Separator(page, wxID_ANY, wxHORIZONTAL, 0);
    reset_ = new TextualButton(page, kResetId, Localize("@RIRHost.SettingsDialog.RIRHost.Reset.Label"),
                               wxString(), 2, "TxtBtn");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(separator, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);
    column->Add(reset_, 0, wxALIGN_RIGHT | wxRIGHT, 10);
    page->SetSizer(column);
    return page;
}

wxWindow* SettingsDialog::CreateUpdatesPage()
{
    wxWindow* page = NewPage(notebook_);
    wxFlexGridSizer* grid = NewChoiceGrid(1);
    // A missing UpdateInterval reads as 3, the monthly entry.
    updateInterval_ = AddChoice(page, grid, "@RIRHost.SettingsDialog.Updates.Interval.Label",
                                Entries({"@RIRHost.SettingsDialog.Updates.Interval.Choices.CheckOnStart",
                                         "@RIRHost.SettingsDialog.Updates.Interval.Choices.CheckDay",
                                         "@RIRHost.SettingsDialog.Updates.Interval.Choices.CheckWeek",
                                         "@RIRHost.SettingsDialog.Updates.Interval.Choices.CheckMonth",
                                         "@RIRHost.SettingsDialog.Updates.Interval.Choices.CheckManual"}),
                                UpdateIntervalPosition(ReadLong("UpdateInterval", 3)));
    auto* separator = new Separator(page, wxID_ANY, wxHORIZONTAL, 0);
    checkNow_ =
        new TextualButton(page, kCheckNowId, Localize("@RIRHost.SettingsDialog.Updates.CheckUpdate.Label"),
                          wxString(), 2, "TxtBtn");
    // wxST_NO_AUTORESIZE stops label changes from resizing the line, and wxEXPAND gives it the
    // column's width to align the text right in.
    result_ = new wxStaticText(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->AddSpacer(20);
    column->Add(separator, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);
    column->Add(checkNow_, 0, wxALIGN_RIGHT | wxRIGHT, 10);
    column->Add(result_, 0, wxEXPAND | wxRIGHT, 10);
    page->SetSizer(column);
    // A check that is already running when the dialog opens shows as checking, with Check now
    // disabled so that no second check starts from here.
    if (IsUpdateCheckerRunning())
    {
        checkNow_->Disable();
        result_->SetLabel(Localize("@RIRHost.SettingsDialog.Updates.Result.Checking"));
    }
    else
    {
        // With no check running, the line stays hidden until ShowResult shows it.
        result_->Hide();
    }
    return page;
}

// The transparent pen fills the content area with the background colour and draws no outline.
void SettingsDialog::PaintContent(wxDC& dc, const wxRect& content)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(content);
}

void SettingsDialog::ShowResult(const char* key)
{
    result_->SetLabel(Localize(key));
    result_->Show();
    // The line may have become visible just now, so the notebook is laid out again to give it
    // room.
    notebook_->LayoutNotebook();
}

void SettingsDialog::OnOK(wxCommandEvent&)
{
    // Unbinding comes first, so a checker that ends while the dialog closes no longer updates it.
    DisconnectFromParent();
    wxConfigBase* config = wxConfigBase::Get();
    // Each selection goes through its Stored function, so a zoom selection on the separator at 2
    // stores 0, the first entry's value.
    config->Write("ZoomDefault", ZoomStored(zoom_->GetSelection()));
    config->Write("PreviewModeDefault", PreviewStored(preview_->GetSelection()));
    config->Write("AppearanceDefault", AppearanceStored(appearance_->GetSelection()));
    config->Write("UpdateInterval", UpdateIntervalStored(updateInterval_->GetSelection()));
    // The warning flags are only ever set to true, and only after Reset; otherwise their stored
    // values stay as they are.
    if (reenableWarnings_)
    {
        config->Write("ShowWarningDelCP", true);
        config->Write("ShowWarningReset", true);
    }
    // The size position is written unchanged, because its positions and stored values coincide.
    config->Write("CPSizeDefault", static_cast<long>(controlPointSize_->GetSelection()));
    // Flush writes the values to the configuration's storage now.
    config->Flush();
    EndModal(wxID_OK);
}

void SettingsDialog::OnCancel(wxCommandEvent&)
{
    // Cancel writes nothing, so Reset's selections and its warning flag are dropped.
    DisconnectFromParent();
    EndModal(wxID_CANCEL);
}

void SettingsDialog::OnReset(wxCommandEvent&)
{
    // 3, 5 and 4 are the last used entries, which store -1, and 0 is small; the update interval
    // keeps its choice.
    zoom_->SetSelection(3);
    preview_->SetSelection(5);
    appearance_->SetSelection(4);
    controlPointSize_->SetSelection(0);
    // Remembered for OnOK, which then writes both warning flags as true.
    reenableWarnings_ = true;
}

void SettingsDialog::OnCheckNow(wxCommandEvent&)
{
    UpdateCheckerRequest request;
    request.language = GetLocalizationVariant().utf8_string();
    // The parent goes to the checker; it is the same window on which the constructor bound
    // OnUpdateCheckerEnded.
    LaunchUpdateChecker(request, GetParent());
    // Check now stays disabled until OnUpdateCheckerEnded enables it again.
    DisableControl(*checkNow_);
    ShowResult("@RIRHost.SettingsDialog.Updates.Result.Checking");
}

void SettingsDialog::OnUpdateCheckerEnded(wxProcessEvent& event)
{
    // Only an answer of exactly 1 counts as found; any other value reports that none was found.
    ShowResult(platform::config::ReadUpdateAvailable(false) == 1
                   ? "@RIRHost.SettingsDialog.Updates.Result.Found"
                   : "@RIRHost.SettingsDialog.Updates.Result.NotFound");
    checkNow_->Enable();
    event.Skip(); // the main window resets the answer and records the day
}
