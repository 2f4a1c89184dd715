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
        : name_(name), oldValue_(std::move(oldValue)), newValue_(std::move(newValue)), kind_(kind)
    {
    }

    const wxString& GetName() const { return name_; }
    const ParamObjectPtr& GetOldValue() const { return oldValue_; }
    const ParamObjectPtr& GetNewValue() const { return newValue_; }
    HistoryEntryKind GetKind() const { return kind_; }

private:
    wxString name_;
    ParamObjectPtr oldValue_;
    ParamObjectPtr newValue_;
    HistoryEntryKind kind_;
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

    std::size_t GetCursor() const { return cursor_; }
    std::size_t GetStepCount() const { return steps_.size(); }
    const HistoryStep& GetOpenStep() const { return openStep_; }

private:
    void DropRedoSteps() { steps_.resize(cursor_); }

    std::vector<HistoryStep> steps_;
    std::size_t cursor_ = 0;
    HistoryStep openStep_;
};
