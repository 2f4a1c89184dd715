#include "mainwindow/RIRHostDialog.h"

void RIRHostDialog::BindPointEvents()
{
}
