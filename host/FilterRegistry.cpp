#include "host/FilterRegistry.h"

#include <filesystem>
#include <system_error>

#include "adjustments/SliderDefinitions.h"
#include "host/FilterList.h"
#include "host/RIRFilterObject.h"
#include "host/RIRHost.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/loc/Localize.h"

namespace
{

wxString WidenBytes(const char* text)
{
    wxString wide;
    for (const char* byte = text; byte != nullptr && *byte != '\0'; ++byte)
        wide += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(*byte)));
    return wide;
}

} // namespace

FilterRegistry::FilterRegistry(FilterRecord* filterRecord, DynamicParametersHostRIR* store, qorSize imageSize,
                               qorRect filterRect, int32_t imageMode)
    : store(store), imageSize(imageSize), filterRect(filterRect), imageMode(imageMode),
      filterRecord(filterRecord)
{
}

FilterRegistry::~FilterRegistry()
{
    Unload();
    DestroySliderDefinitions();
}

bool FilterRegistry::ReadFilterList(const wxString& path)
{
    return ReadFilterListNames(path, GetLocalizationLanguage(), allowList);
}

int32_t FilterRegistry::LoadFilters(const wxString&, bool createEntries)
{
    Unload();
    RegisterBuiltInFilters();
    if (!createEntries)
        return 0;
    moduleInterface = GetBuiltInPluginInterface();
    if (moduleInterface == nullptr)
        return 2;
    for (const rirFilterDescriptor* descriptor = moduleInterface->getModuleInfo()->filters;
         descriptor != nullptr; descriptor = descriptor->next)
    {
        const wxString name = WidenBytes(descriptor->name);
        if ((!allowList.empty() && allowList.Index(name, true) == wxNOT_FOUND) || entries.count(name) != 0)
            continue;
        entries[name] = new FilterEntry(name, Localize(descriptor->kind));
    }
    return 0;
}

void FilterRegistry::Unload()
{
    for (auto& [name, entry] : entries)
    {
        entry->Clear();
        delete entry;
    }
    entries.clear();
    moduleInterface = nullptr;
    FreeBuiltInFilters();
}

void FilterRegistry::GetFilterNames(wxArrayString* out) const
{
    if (out == nullptr)
        return;
    out->Clear();
    for (const auto& [name, entry] : entries)
        out->Add(name);
}

wxString FilterRegistry::GetDisplayName(const wxString& name) const
{
    const FilterEntry* entry = Find(name);
    return entry != nullptr ? entry->GetDisplayName() : wxString();
}

bool FilterRegistry::HasFilter(const wxString& name) const
{
    return Find(name) != nullptr;
}

rirFilterTable* FilterRegistry::GetFilterInstance(const wxString& name)
{
    FilterEntry* entry = Find(name);
    if (entry == nullptr || moduleInterface == nullptr)
        return nullptr;
    if (entry->GetInstance() != nullptr)
        return entry->GetInstance();
    if (entry->GetHost() == nullptr)
        entry->SetHost(new RIRHost(filterRecord, entry->GetName(), store));
    // The filter writes its defaults while it is made; the stored values win over them.
    if (store != nullptr)
        store->SaveAllBackups();
    rirFilterTable* instance =
        moduleInterface->createFilter(entry->GetHost()->GetRecord(), entry->GetNarrowName().c_str());
    if (store != nullptr)
        store->RestoreAllBackups();
    entry->SetInstance(instance);
    return instance;
}

RIRFilterObject* FilterRegistry::GetFilterObject(const wxString& name)
{
    FilterEntry* entry = Find(name);
    if (entry == nullptr)
        return nullptr;
    if (entry->GetFilterObject() == nullptr)
    {
        rirFilterTable* instance = GetFilterInstance(name);
        if (instance == nullptr)
            return nullptr;
        entry->SetFilterObject(
            new RIRFilterObject(instance, 0, wxSize(imageSize.width, imageSize.height),
                                wxRect(filterRect.x, filterRect.y, filterRect.width, filterRect.height),
                                MapToFilterImageMode(imageMode), name, entry->GetHost()));
    }
    return entry->GetFilterObject();
}

AttachedObjectMap* FilterRegistry::GetAttachedObjects(const wxString& name)
{
    FilterEntry* entry = Find(name);
    return entry != nullptr ? entry->GetAttachedObjects() : nullptr;
}

FilterEntry* FilterRegistry::Find(const wxString& name) const
{
    const auto found = entries.find(name);
    return found != entries.end() ? found->second : nullptr;
}

wxString FilterListPath()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return wxString::FromUTF8(executable.parent_path().string()) + "/Lumora.config";
}
