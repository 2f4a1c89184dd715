#include "mainwindow/RIRHostDialog.h"

void RIRHostDialog::BindRoutingEvents()
{
}
