// The levels-and-curves section of the control-point column: the channel choice, the editor
// loaded from the stored curves and attached to them, and Reset.

#include <algorithm>

#include <wx/sizer.h>

#include "cppanels/ContentPanel.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/RouteToSink.h"
#include "params/DynamicParameters.h"
#include "widgets/containers/IconicComboBox.h"
#include "widgets/containers/Twirler.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/curves/CurvesHistogram.h"
#include "widgets/curves/LevelAndCurvesControl.h"
#include "widgets/loc/Localize.h"

namespace
{

// Channel 0 is the master curve.
const char* const kChannels[LevelsAndCurvesModel::kChannels] = {"RGB", "R", "G", "B"};

} // namespace

void RIRHostFilterControlPointArea::BuildLevelsAndCurvesPanel()
{
    // A collapsible section: the twirler holds an outer content panel, which holds the inner panel
    // with the combo box, the curve editor and Reset.
    curvesTwirler_ = new Twirler(this, wxID_ANY, 15);
    wxPanel* outer = MakeContentPanel(curvesTwirler_);
    outer->GetSizer()->AddSpacer(8);
    wxPanel* inner = MakeContentPanel(outer);
    wxSizer* innerSizer = inner->GetSizer();

    wxArrayString channels;
    for (const char* key :
         {"@RIRHost.LevelsAndCurves.ChanelComboBox.L", "@RIRHost.LevelsAndCurves.ChanelComboBox.R",
          "@RIRHost.LevelsAndCurves.ChanelComboBox.G", "@RIRHost.LevelsAndCurves.ChanelComboBox.B"})
        channels.Add(Localize(key));
    channelComboBox_ =
        new IconicComboBox(inner, channelComboBoxId, channels[0], channels, 0, true, wxEmptyString);
    channelComboBox_->SetToolTip(Localize("@RIRHost.LevelsAndCurves.ChanelComboBox.Tooltip"));
    auto* channelRow = new wxBoxSizer(wxHORIZONTAL);
    channelRow->AddSpacer(15);
    channelRow->Add(channelComboBox_, 0);
    innerSizer->Add(channelRow, 0, wxEXPAND);
    innerSizer->AddSpacer(6);

    curvesControl_ = new LevelAndCurvesControl(inner, wxID_ANY, entryName_, parameters_, wxDefaultPosition,
                                               wxSize(208, 208), 0, wxDefaultValidator, 5, 5);
    // Loads right after the editor is made, so the editor shows the stored curves before it is
    // routed or shown.
    LoadLevelsAndCurves();
    if (Routed())
        RouteToSink(*eventSink_, curvesControl_->GetId(), eventSink_, eventHandler_, wxEVT_COMMAND_ENTER);
    (*controlNames_)[curvesControl_->GetId()] = entryName_ + "." + "LevelsAndCurves";
    auto* curveRow = new wxBoxSizer(wxHORIZONTAL);
    curveRow->AddSpacer(10);
    curveRow->Add(curvesControl_, 0);
    innerSizer->Add(curveRow, 1, wxEXPAND);

    resetButton_ =
        new TextualButton(inner, resetCurvesId, Localize("@RIRHost.LevelsAndCurves.ResetButton.Label"),
                          Localize("@RIRHost.LevelsAndCurves.ResetButton.Tooltip"), 0, "TxtBtn");
    auto* resetRow = new wxBoxSizer(wxHORIZONTAL);
    resetRow->Add(resetButton_, 0);
    resetRow->AddSpacer(15);
    innerSizer->Add(resetRow, 0, wxALIGN_RIGHT);

    outer->GetSizer()->Add(inner, 0, wxEXPAND);
    curvesTwirler_->Setup(Localize("@RIRHost.LevelsAndCurves.Label"), outer, nullptr, false, false, true);
    mainSizer_->Add(curvesTwirler_, 0, wxEXPAND);
}

// Loading writes the model directly and posts nothing, so building the column records no edit.
void RIRHostFilterControlPointArea::LoadLevelsAndCurves()
{
    const wxString prefix = entryName_ + "." + "LevelsAndCurves";
    const wxString p = prefix + ".";
    const ControlHandle control = curvesControl_->GetControlHandle();
    LevelsAndCurvesModel& model = curvesControl_->Model();

    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        const wxString channel = kChannels[c];
        const wxString countName = p + "Number_CP_" + channel;
        std::int32_t stored = 0;
        // A missing count is stored as 0, and the channel's points and count stay unattached.
        if (!parameters_->GetInt(countName, &stored))
        {
            parameters_->SetInt(countName, 0, false, control, false);
            continue;
        }
        // The model has ten slots: a stored count outside 0..10 must not reach past them.
        const int count = std::clamp<std::int32_t>(stored, 0, LevelsAndCurvesModel::kMaxPoints);
        model.SetCount(c, count);
        for (int i = 0; i < count; ++i)
        {
            // Example: channel "R", point 2 reads "<entry>.LevelsAndCurves.CP_R[2]_x" and "..._y".
            const wxString point = p + "CP_" + channel + wxString::Format("[%d]", i);
            model.Point(c, i) = {float(parameters_->GetDoubleValue(point + "_x")),
                                 float(parameters_->GetDoubleValue(point + "_y"))};
            parameters_->SetControl(point + "_x", control, false);
            // The master curve's y values are not attached.
            if (c != 0)
                parameters_->SetControl(point + "_y", control, false);
        }
        parameters_->SetControl(countName, control, false);
    }

    // A stored value goes into the model and is attached with the last flag true. A missing one is
    // written with the fallback and the model keeps its own value. Lows fall back to 0, highs to 1
    // and gammas to 0.
    const auto loadDouble = [&](const wxString& name, double fallback, float& target)
    {
        double value = 0.0;
        if (parameters_->GetDouble(name, &value))
        {
            target = float(value);
            parameters_->SetControl(name, control, true);
        }
        else
            parameters_->SetDouble(name, fallback, false, control, false);
    };
    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        loadDouble(p + "CP_LO_" + kChannels[c] + "_x", 0.0, model.Low(c).x);
        loadDouble(p + "CP_LO_" + kChannels[c] + "_y", 0.0, model.Low(c).y);
    }
    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        loadDouble(p + "CP_HI_" + kChannels[c] + "_x", 1.0, model.High(c).x);
        loadDouble(p + "CP_HI_" + kChannels[c] + "_y", 1.0, model.High(c).y);
    }
    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
        loadDouble(p + "gamma_" + kChannels[c], 0.0, model.Gamma(c));

    const wxString histogramName = p + "histogram";
    HistogramValue histogram{};
    // The count arrays GetHistogram fills are freed here once the control has its vectors.
    if (parameters_->GetHistogram(histogramName, &histogram))
    {
        // At most four channels and no negative bin count reach the control.
        curvesControl_->SetHistograms(HistogramVectorsOf(histogram));
        for (double* counts : histogram.counts)
            delete[] counts;
    }
    else
    {
        // With no stored histogram, three channels of 256 zero bins are stored. The zeros vectors
        // back the count pointers, so they must outlive the SetHistogram call.
        std::vector<double> zeros[3];
        HistogramValue empty{3, 256, {}, nullptr};
        for (int k = 0; k < 3; ++k)
        {
            zeros[k].assign(256, 0.0);
            empty.counts[k] = zeros[k].data();
        }
        parameters_->SetHistogram(histogramName, &empty);
    }
    parameters_->SetControl(histogramName, control, false);

    // The section's own name is stored as 0 and attached to the editor.
    parameters_->SetInt(prefix, 0, false, control, false);
}

void RIRHostFilterControlPointArea::OnChannelSelected(wxCommandEvent&)
{
    // The combo's index is the channel index; 0 is the master curve.
    curvesControl_->SetChannel(channelComboBox_->GetSelection());
}

void RIRHostFilterControlPointArea::OnResetCurves(wxCommandEvent&)
{
    curvesControl_->Reset();
}

void RIRHostFilterControlPointArea::ResetLevelsAndCurvesChannel()
{
    // Back to the master curve, with the editor following the combo.
    channelComboBox_->SetSelection(0);
    curvesControl_->SetChannel(channelComboBox_->GetSelection());
}
