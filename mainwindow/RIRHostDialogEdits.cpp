/*
 * Each call forwards to edits_ unchanged and does nothing while edits_ does not yet exist.
 */
#include "mainwindow/RIRHostDialog.h"

#include "mainwindow/ControlPointEdits.h"

// The ten values, type, flags, size and mask go to the edits as given, with no checks here.
void RIRHostDialog::SetSelectedControlPointValues(const std::array<double, 10>& values, std::int32_t type,
                                                  std::int32_t effectActive, float size, std::int32_t spare,
                                                  std::int32_t mask)
{
    if (edits_)
        edits_->SetSelectedControlPointValues(values, type, effectActive, size, spare, mask);
}

void RIRHostDialog::ResetDetailsValues()
{
    if (edits_)
        edits_->ResetDetailsValues();
}

void RIRHostDialog::ReenableMutedAdjustments()
{
    if (edits_)
        edits_->ReenableMutedAdjustments();
}

void RIRHostDialog::UpdateColourPickerSwatch()
{
    if (edits_)
        edits_->UpdateColourPickerSwatch();
}

void RIRHostDialog::UpdateUserColours(wxObject* buffer)
{
    if (edits_)
        edits_->UpdateUserColours(buffer);
}
