#include "mainwindow/RIRHostDialog.h"

void RIRHostDialog::BindSettingsEvents()
{
}
