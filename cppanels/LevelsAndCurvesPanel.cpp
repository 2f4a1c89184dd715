// The levels-and-curves section of the control-point column: the channel choice, the editor
// loaded from the stored curves and attached to them, and Reset.

#include <algorithm>

#include <wx/sizer.h>

#include "cppanels/ContentPanel.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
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
    curvesTwirler = new Twirler(this, wxID_ANY, 15);
    wxPanel* outer = MakeContentPanel(curvesTwirler);
    outer->GetSizer()->AddSpacer(8);
    wxPanel* inner = MakeContentPanel(outer);
    wxSizer* innerSizer = inner->GetSizer();

    wxArrayString channels;
    for (const char* key :
         {"@RIRHost.LevelsAndCurves.ChanelComboBox.L", "@RIRHost.LevelsAndCurves.ChanelComboBox.R",
          "@RIRHost.LevelsAndCurves.ChanelComboBox.G", "@RIRHost.LevelsAndCurves.ChanelComboBox.B"})
        channels.Add(Localize(key));
    channelComboBox =
        new IconicComboBox(inner, channelComboBoxId, channels[0], channels, 0, true, wxEmptyString);
    channelComboBox->SetToolTip(Localize("@RIRHost.LevelsAndCurves.ChanelComboBox.Tooltip"));
    auto* channelRow = new wxBoxSizer(wxHORIZONTAL);
    channelRow->AddSpacer(15);
    channelRow->Add(channelComboBox, 0);
    innerSizer->Add(channelRow, 0, wxEXPAND);
    innerSizer->AddSpacer(6);

    curvesControl = new LevelAndCurvesControl(inner, wxID_ANY, entryName, parameters, wxDefaultPosition,
                                              wxSize(208, 208), 0, wxDefaultValidator, 5, 5);
    LoadLevelsAndCurves();
    if (Routed())
        eventSink->Connect(curvesControl->GetId(), wxEVT_COMMAND_ENTER, eventHandler, nullptr, eventSink);
    (*controlNames)[curvesControl->GetId()] = entryName + "." + "LevelsAndCurves";
    auto* curveRow = new wxBoxSizer(wxHORIZONTAL);
    curveRow->AddSpacer(10);
    curveRow->Add(curvesControl, 0);
    innerSizer->Add(curveRow, 1, wxEXPAND);

    resetButton =
        new TextualButton(inner, resetCurvesId, Localize("@RIRHost.LevelsAndCurves.ResetButton.Label"),
                          Localize("@RIRHost.LevelsAndCurves.ResetButton.Tooltip"), 0, "TxtBtn");
    auto* resetRow = new wxBoxSizer(wxHORIZONTAL);
    resetRow->Add(resetButton, 0);
    resetRow->AddSpacer(15);
    innerSizer->Add(resetRow, 0, wxALIGN_RIGHT);

    outer->GetSizer()->Add(inner, 0, wxEXPAND);
    curvesTwirler->Setup(Localize("@RIRHost.LevelsAndCurves.Label"), outer, nullptr, false, false, true);
    mainSizer->Add(curvesTwirler, 0, wxEXPAND);
}

// Loading writes the model directly and posts nothing, so building the column records no edit.
void RIRHostFilterControlPointArea::LoadLevelsAndCurves()
{
    const wxString prefix = entryName + "." + "LevelsAndCurves";
    const wxString p = prefix + ".";
    const ControlHandle control = curvesControl->GetControlHandle();
    LevelsAndCurvesModel& model = curvesControl->Model();

    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        const wxString channel = kChannels[c];
        const wxString countName = p + "Number_CP_" + channel;
        std::int32_t stored = 0;
        if (!parameters->GetInt(countName, &stored))
        {
            parameters->SetInt(countName, 0, false, control, false);
            continue;
        }
        // The model has ten slots: a stored count outside 0..10 must not reach past them.
        const int count = std::clamp<std::int32_t>(stored, 0, LevelsAndCurvesModel::kMaxPoints);
        model.SetCount(c, count);
        for (int i = 0; i < count; ++i)
        {
            const wxString point = p + "CP_" + channel + wxString::Format("[%d]", i);
            model.Point(c, i) = {float(parameters->GetDoubleValue(point + "_x")),
                                 float(parameters->GetDoubleValue(point + "_y"))};
            parameters->SetControl(point + "_x", control, false);
            // The master curve's y values are not attached.
            if (c != 0)
                parameters->SetControl(point + "_y", control, false);
        }
        parameters->SetControl(countName, control, false);
    }

    const auto loadDouble = [&](const wxString& name, double fallback, float& target)
    {
        double value = 0.0;
        if (parameters->GetDouble(name, &value))
        {
            target = float(value);
            parameters->SetControl(name, control, true);
        }
        else
            parameters->SetDouble(name, fallback, false, control, false);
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
    if (parameters->GetHistogram(histogramName, &histogram))
    {
        // At most four channels and no negative bin count reach the control.
        curvesControl->SetHistograms(HistogramVectorsOf(histogram));
        for (double* counts : histogram.counts)
            delete[] counts;
    }
    else
    {
        std::vector<double> zeros[3];
        HistogramValue empty{3, 256, {}, nullptr};
        for (int k = 0; k < 3; ++k)
        {
            zeros[k].assign(256, 0.0);
            empty.counts[k] = zeros[k].data();
        }
        parameters->SetHistogram(histogramName, &empty);
    }
    parameters->SetControl(histogramName, control, false);

    parameters->SetInt(prefix, 0, false, control, false);
}

void RIRHostFilterControlPointArea::OnChannelSelected(wxCommandEvent&)
{
    curvesControl->SetChannel(channelComboBox->GetSelection());
}

void RIRHostFilterControlPointArea::OnResetCurves(wxCommandEvent&)
{
    curvesControl->Reset();
}

void RIRHostFilterControlPointArea::ResetLevelsAndCurvesChannel()
{
    channelComboBox->SetSelection(0);
    curvesControl->SetChannel(channelComboBox->GetSelection());
}
