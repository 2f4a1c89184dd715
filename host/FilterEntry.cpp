#include "host/FilterEntry.h"

#include "adjustments/SliderDefinitionRegistry.h"
#include "host/RIRFilterObject.h"
#include "host/RIRHost.h"

FilterEntry::FilterEntry(const wxString& name, const wxString& displayName)
    : name(name), narrowName(name.ToStdString()), displayName(displayName)
{
}

FilterEntry::~FilterEntry() = default;

void FilterEntry::Clear()
{
    narrowName.clear();
    delete filterObject;
    filterObject = nullptr;
    if (instance != nullptr)
        instance->filterdestroy(instance);
    instance = nullptr;
    delete host;
    host = nullptr;
    name.clear();
    displayName.clear();
    for (auto& [key, object] : attachedObjects)
    {
        if (object != nullptr && !IsAttachedObjectShared(object->GetName()))
            delete object;
        object = nullptr;
    }
    attachedObjects.clear();
}

bool IsAttachedObjectShared(const wxString& name)
{
    return name == "selection" || name.StartsWith("bv.");
}
