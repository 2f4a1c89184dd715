/*
 * Arms a placement tool by setting its Boolean parameter true. Press answers which tool was armed
 * from the parameter's last dotted part.
 */
#include "mainwindow/PlacementTool.h"

void PlacementTool::Arm(const wxString& toolParameter)
{
    Release();
    parameter_ = toolParameter;
    store_.SetBool(parameter_, true, true);
}

void PlacementTool::Release()
{
    if (parameter_.empty())
        return;
    store_.SetBool(parameter_, false, true);
    parameter_.clear();
}

PlacementTool::Placement PlacementTool::Press()
{
    if (parameter_.empty())
        return Placement::None;
    store_.SetBool(parameter_, false, true);
    const wxString kind = parameter_.AfterLast('.');
    if (kind == "BtnAddOrreryCP")
        return Placement::Add;
    if (kind == "PasteOrreryCP")
        return Placement::Paste;
    return Placement::None;
}

wxString WithLastPart(const wxString& name, const wxString& last)
{
    // "X" with "B" gives "B", and "F.A" with "B" gives "F.B".
    if (!name.Contains("."))
        return last;
    return name.BeforeLast('.') + "." + last;
}
