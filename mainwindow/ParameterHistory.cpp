#include "mainwindow/ParameterHistory.h"

void ParameterHistory::Add(const ParameterHistoryEntry& entry)
{
    DropRedoSteps();
    openStep.push_back(entry);
}

void ParameterHistory::RecordParameterChange(const wxString& name, const ParamObjectPtr& oldValue,
                                             const ParamObjectPtr& newValue, HistoryEntryKind kind)
{
    Add(ParameterHistoryEntry(name, oldValue ? oldValue->CloneShared() : ParamObjectPtr(),
                              newValue ? newValue->CloneShared() : ParamObjectPtr(), kind));
}

void ParameterHistory::Commit()
{
    if (openStep.empty())
        return;
    DropRedoSteps();
    steps.push_back(std::move(openStep));
    openStep.clear();
    cursor = steps.size();
}

HistoryStep ParameterHistory::Undo()
{
    Commit();
    if (cursor == 0)
        return {};
    --cursor;
    return steps[cursor];
}

HistoryStep ParameterHistory::Redo()
{
    if (cursor >= steps.size())
        return {};
    return steps[cursor++];
}

void ParameterHistory::Clear()
{
    steps.clear();
    openStep.clear();
    cursor = 0;
}
