/*
 * Keeps committed steps and a cursor that separates the steps to undo from those to redo, plus an
 * open step that collects entries until Commit.
 */
#include "mainwindow/ParameterHistory.h"

void ParameterHistory::Add(const ParameterHistoryEntry& entry)
{
    // A new entry after an undo discards the steps at and past the cursor at once.
    DropRedoSteps();
    openStep_.push_back(entry);
}

void ParameterHistory::RecordParameterChange(const wxString& name, const ParamObjectPtr& oldValue,
                                             const ParamObjectPtr& newValue, HistoryEntryKind kind)
{
    // An empty value stays empty; only non-empty values are copied.
    Add(ParameterHistoryEntry(name, oldValue ? oldValue->CloneShared() : ParamObjectPtr(),
                              newValue ? newValue->CloneShared() : ParamObjectPtr(), kind));
}

void ParameterHistory::Commit()
{
    if (openStep_.empty())
        return;
    // With 3 steps and the cursor at 1, Commit drops steps 1 and 2, appends the open step and sets
    // the cursor to 2.
    DropRedoSteps();
    steps_.push_back(std::move(openStep_));
    openStep_.clear();
    cursor_ = steps_.size();
}

HistoryStep ParameterHistory::Undo()
{
    // Committing first makes any pending edits the first step taken back.
    Commit();
    if (cursor_ == 0)
        return {};
    --cursor_;
    return steps_[cursor_];
}

HistoryStep ParameterHistory::Redo()
{
    if (cursor_ >= steps_.size())
        return {};
    // Returns the step at the cursor, then moves the cursor past it.
    return steps_[cursor_++];
}

void ParameterHistory::Clear()
{
    steps_.clear();
    openStep_.clear();
    cursor_ = 0;
}
