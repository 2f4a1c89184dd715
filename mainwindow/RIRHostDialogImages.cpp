#include "mainwindow/RIRHostDialog.h"

void RIRHostDialog::BindImageEvents()
{
}
