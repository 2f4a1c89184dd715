/*
 * Replays one history step into the parameter store and turns point entries into whole control
 * point deletions and re-creations. Undo walks the step's entries backwards using old values, and
 * redo walks them forwards using new values. Plain value entries go straight into the store. A
 * removed point is rebuilt through a DeferredApplyRecord that collects the parts spread over
 * several entries. An added point is deleted through its handle entry alone.
 */
#include "mainwindow/UndoReplay.h"

#include <charconv>

#include "params/DoubleParam.h"
#include "params/IntParam.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"

std::int32_t ParseHandleIndex(const wxString& name)
{
    // The prefix repeats the name's own filter part, so "F.Handle[3].CPPos" gives "F.Handle[",
    // rest "3].CPPos", digits "3" and index 3. "F.Other" has no such prefix and gives -1.
    const wxString prefix = name.BeforeFirst('.') + ".Handle[";
    wxString rest;
    if (!name.StartsWith(prefix, &rest))
        return -1;
    const std::string digits = rest.BeforeFirst(']').ToStdString();
    std::int32_t index = 0;
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), index).ec;
    if (error == std::errc::invalid_argument)
        return 0;
    // A number out of range or below zero names no point.
    return error == std::errc{} && index >= 0 ? index : -1;
}

void DeferredApplyRecord::Gather(const wxString& name, const ParamObjects::ParamObject& value)
{
    if (const auto* handle = dynamic_cast<const ParamObjects::PinxHandleParam*>(&value))
    {
        // All four parts a handle entry carries come from the one entry: filter name, index,
        // handle and control.
        SetFilterName(name.BeforeFirst('.'));
        SetIndex(ParseHandleIndex(name));
        SetHandle(*handle->GetValue());
        // The holder, not its control: the point is gone, and the new one takes the holder over,
        // so that the entries that keep it reach the new point.
        SetControl(value.GetControlHandle());
    }
    else if (const auto* number = dynamic_cast<const ParamObjects::DoubleParam*>(&value))
    {
        // Parts are told apart by substrings of the name, so one name containing both words would
        // set both parts.
        if (name.Contains("Structure"))
            SetStructure(number->GetValue());
        if (name.Contains("Shadow"))
            SetShadow(number->GetValue());
    }
    else if (const auto* point = dynamic_cast<const ParamObjects::PointParam*>(&value))
    {
        if (name.Contains("CPPos"))
            SetPosition(point->GetValue());
        if (name.Contains("ImgSize"))
            SetImageSize(point->GetValue());
    }
    else if (const auto* integer = dynamic_cast<const ParamObjects::IntParam*>(&value))
    {
        if (name.Contains("ParentCP"))
            SetGroup(integer->GetValue());
    }
}

void DeferredApplyRecord::Apply()
{
    // Cleared before the call, so the next point's entries start over from no parts. The old
    // values stay in point_, but every bit must be set again before the next re-creation.
    parts_ = 0;
    target_.RecreateControlPoint(point_, record_);
}

namespace
{
void DeletePointOfHandle(const ParameterHistoryEntry& entry, const ParamObjectPtr& value,
                         ControlPointReplayTarget& target)
{
    // Only the handle entry deletes. The point's companion entries name the same point, so they
    // are passed over.
    if (dynamic_cast<const ParamObjects::PinxHandleParam*>(value.get()) != nullptr)
        target.DeleteControlPoint(entry.GetName().BeforeFirst('.'), ParseHandleIndex(entry.GetName()), false);
}
} // namespace

void ApplyUndoStep(const HistoryStep& step, DynamicParameters& store, ControlPointReplayTarget& target)
{
    // record is false, so a point re-created while replaying adds no new history entries.
    DeferredApplyRecord recreate(target, false);
    // Reverse order undoes later entries before the earlier ones they depended on.
    for (auto entry = step.rbegin(); entry != step.rend(); ++entry)
    {
        switch (entry->GetKind())
        {
        case ValueChanged:
            store.ReplaceParameter(entry->GetName(), entry->GetOldValue(), true);
            break;
        case ControlPointRemoved:
            if (entry->GetOldValue())
                recreate.Gather(entry->GetName(), *entry->GetOldValue());
            break;
        case ControlPointAdded:
            DeletePointOfHandle(*entry, entry->GetOldValue(), target);
            break;
        }
    }
}

void ApplyRedoStep(const HistoryStep& step, DynamicParameters& store, ControlPointReplayTarget& target)
{
    DeferredApplyRecord recreate(target, false);
    for (const auto& entry : step)
    {
        switch (entry.GetKind())
        {
        case ValueChanged:
            store.ReplaceParameter(entry.GetName(), entry.GetNewValue(), true);
            break;
        case ControlPointRemoved:
            DeletePointOfHandle(entry, entry.GetNewValue(), target);
            break;
        case ControlPointAdded:
            if (entry.GetNewValue())
                recreate.Gather(entry.GetName(), *entry.GetNewValue());
            break;
        }
    }
}
