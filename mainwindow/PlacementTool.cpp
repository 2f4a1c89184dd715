#include "mainwindow/PlacementTool.h"

void PlacementTool::Arm(const wxString& toolParameter)
{
    Release();
    parameter = toolParameter;
    store.SetBool(parameter, true, true);
}

void PlacementTool::Release()
{
    if (parameter.empty())
        return;
    store.SetBool(parameter, false, true);
    parameter.clear();
}

PlacementTool::Placement PlacementTool::Press()
{
    if (parameter.empty())
        return Placement::None;
    store.SetBool(parameter, false, true);
    const wxString kind = parameter.AfterLast('.');
    if (kind == "BtnAddOrreryCP")
        return Placement::Add;
    if (kind == "PasteOrreryCP")
        return Placement::Paste;
    return Placement::None;
}

wxString WithLastPart(const wxString& name, const wxString& last)
{
    if (!name.Contains("."))
        return last;
    return name.BeforeLast('.') + "." + last;
}
