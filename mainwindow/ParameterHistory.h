#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <wx/string.h>

#include "params/ParamObject.h"

using ParamObjectPtr = boost::shared_ptr<ParamObjects::ParamObject>;

// How an entry came about, and so how undo and redo read it.
enum HistoryEntryKind : std::int32_t
{
    ControlPointAdded = 0,   // old and new: the created value
    ControlPointRemoved = 1, // old and new: the removed value
    ValueChanged = 2,        // old empty when the parameter was new, new empty when it went away
};

// One recorded write. The values are the history's own copies, never objects of the store, so
// later writes leave them as they were; copies of an entry share them.
class ParameterHistoryEntry
{
public:
    ParameterHistoryEntry(const wxString& name, ParamObjectPtr oldValue, ParamObjectPtr newValue,
                          HistoryEntryKind kind)
        : name(name), oldValue(std::move(oldValue)), newValue(std::move(newValue)), kind(kind)
    {
    }

    const wxString& GetName() const { return name; }
    const ParamObjectPtr& GetOldValue() const { return oldValue; }
    const ParamObjectPtr& GetNewValue() const { return newValue; }
    HistoryEntryKind GetKind() const { return kind; }

private:
    wxString name;
    ParamObjectPtr oldValue;
    ParamObjectPtr newValue;
    HistoryEntryKind kind;
};

using HistoryStep = std::vector<ParameterHistoryEntry>;

// The undo history of one window. Writers only add entries; the handler that ends a user
// operation commits them as one step, so one undo takes back one operation.
class ParameterHistory
{
public:
    // Drops the redo steps at once, before the new step is committed.
    void Add(const ParameterHistoryEntry& entry);
    // Copies the non-empty values and adds the entry.
    void RecordParameterChange(const wxString& name, const ParamObjectPtr& oldValue,
                               const ParamObjectPtr& newValue, HistoryEntryKind kind);
    // Closes the open step; an empty one is not kept.
    void Commit();
    // The step to take back, after committing the open one; empty when there is none.
    HistoryStep Undo();
    // The step to apply again; empty when there is none. The open step stays open.
    HistoryStep Redo();
    void Clear();

    std::size_t GetCursor() const { return cursor; }
    std::size_t GetStepCount() const { return steps.size(); }
    const HistoryStep& GetOpenStep() const { return openStep; }

private:
    void DropRedoSteps() { steps.resize(cursor); }

    std::vector<HistoryStep> steps;
    std::size_t cursor = 0;
    HistoryStep openStep;
};
