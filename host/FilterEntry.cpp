/*
 * Holds one filter's names and the objects made for it. It releases them only on Clear, never on
 * destruction.
 */
#include "host/FilterEntry.h"

#include "adjustments/SliderDefinitionRegistry.h"
#include "host/RIRFilterObject.h"
#include "host/RIRHost.h"

FilterEntry::FilterEntry(const wxString& name, const wxString& displayName)
    : name_(name), narrowName_(name.ToStdString()), displayName_(displayName)
{
}

FilterEntry::~FilterEntry() = default;

void FilterEntry::Clear()
{
    narrowName_.clear();
    delete filterObject_;
    filterObject_ = nullptr;
    // The engine instance is released through its own destroy entry, not by delete.
    if (instance_ != nullptr)
        instance_->filterdestroy(instance_);
    instance_ = nullptr;
    delete host_;
    host_ = nullptr;
    name_.clear();
    displayName_.clear();
    for (auto& [key, object] : attachedObjects_)
    {
        // Shared objects are only dropped from the map. The map slot is nulled either way before
        // the map is emptied.
        if (object != nullptr && !IsAttachedObjectShared(object->GetName()))
            delete object;
        object = nullptr;
    }
    attachedObjects_.clear();
}

bool IsAttachedObjectShared(const wxString& name)
{
    return name == "selection" || name.StartsWith("bv.");
}
