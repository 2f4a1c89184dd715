#pragma once

#include <memory>
#include <string>

#include <wx/hashmap.h>
#include <wx/string.h>

#include "engine/interface/RirInterface.h"

class RIRFilterObject;
class RIRHost;
class SliderDefinitionRegistry;

// Objects the main window keeps with a filter, by name. Those named "selection" or "bv...." belong
// to someone else; the entry deletes the others when it is cleared.
WX_DECLARE_STRING_HASH_MAP(SliderDefinitionRegistry*, AttachedObjectMap);

// One registered filter: its names, and, once first used, its host record, the engine's instance
// made on that record, and the preview's filter object driving the instance.
class FilterEntry
{
public:
    FilterEntry(const wxString& name, const wxString& displayName);
    // Deletes no object: Clear does.
    ~FilterEntry();

    FilterEntry(const FilterEntry&) = delete;
    FilterEntry& operator=(const FilterEntry&) = delete;

    // Releases the objects in dependency order: the filter object before the instance it drives,
    // the instance before the host record it points to.
    void Clear();

    const wxString& GetName() const { return name; }
    // The name handed to the module; empty once cleared.
    const std::string& GetNarrowName() const { return narrowName; }
    const wxString& GetDisplayName() const { return displayName; }
    RIRFilterObject* GetFilterObject() const { return filterObject; }
    rirFilterTable* GetInstance() const { return instance; }
    RIRHost* GetHost() const { return host; }
    AttachedObjectMap* GetAttachedObjects() { return &attachedObjects; }

    void SetFilterObject(RIRFilterObject* object) { filterObject = object; }
    void SetInstance(rirFilterTable* table) { instance = table; }
    void SetHost(RIRHost* newHost) { host = newHost; }

private:
    wxString name;
    std::string narrowName;
    wxString displayName;
    RIRFilterObject* filterObject = nullptr;
    rirFilterTable* instance = nullptr;
    RIRHost* host = nullptr;
    AttachedObjectMap attachedObjects{100};
};

// Whether the entry leaves an attached object of this name to its owner.
bool IsAttachedObjectShared(const wxString& name);
