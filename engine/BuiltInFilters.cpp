#include <cstring>

#include "engine/Filter.h"
#include "engine/Orrery.h"
#include "engine/interface/RirInterface.h"

namespace
{

constexpr const char* kVendor = "Qor Software";

rirModuleInfo moduleInfo = {1, kVendor, nullptr};

const rirFilterDescriptor builtInTemplate = {nullptr, "qor::Pinx", "Orrery-Plugin", kVendor, 2, nullptr};

rirModuleInfo* GetModuleInfo()
{
    return &moduleInfo;
}

// Of several descriptors with the same name the one registered first wins. Only that one creates
// a filter: creating one per match would leave the others, each with its thread pool, unowned.
rirFilterTable* CreateFilterByName(RIRHostRecord* host, const char* name)
{
    const rirFilterDescriptor* chosen = nullptr;
    for (const rirFilterDescriptor* descriptor = moduleInfo.filters; descriptor;
         descriptor = descriptor->next)
    {
        if (std::strcmp(descriptor->name, name) == 0)
        {
            chosen = descriptor;
        }
    }
    if (!chosen)
    {
        return nullptr;
    }
    // create never throws: a filter that cannot be made is null.
    void* filter = chosen->create(host);
    return filter ? static_cast<rirFilter*>(filter)->Table() : nullptr;
}

rirModuleInterface moduleInterface = {1, GetModuleInfo, CreateFilterByName};

} // namespace

int32_t RegisterBuiltInFilters()
{
    auto* descriptor = new rirFilterDescriptor(builtInTemplate);
    descriptor->create = CreateOrreryFilter;
    descriptor->next = moduleInfo.filters;
    moduleInfo.filters = descriptor;
    return 0;
}

void FreeBuiltInFilters()
{
    while (rirFilterDescriptor* descriptor = moduleInfo.filters)
    {
        moduleInfo.filters = descriptor->next;
        delete descriptor;
    }
}

rirModuleInterface* GetBuiltInPluginInterface()
{
    return &moduleInterface;
}
