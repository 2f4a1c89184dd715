#pragma once

#include <cstdint>

#include "params/ParamObject.h"
#include "params/ParameterRecord.h"

// Which stores make a class from a block record that names a parameter they lack.
enum class MadeBy
{
    NoStore,
    EveryStore, // the common store and the host's
    HostStore,
};

// What the store and the block reader know of one class by its type code, so that each rule
// is written once for every code.
struct ParamType
{
    std::int32_t typeCode;
    // The block reader's check of a record value.
    bool (*recordValueFits)(RecordValue value);
    // A new parameter read from a validated record.
    ParamObjects::ParamObject* (*fromRecord)(const ParameterRecord& record);
    MadeBy madeBy;
    // Whether a value put back in place of a parameter tells its control.
    bool toldOnReplacement;
};

// Null for a type code that no class has.
const ParamType* FindParamType(std::int32_t typeCode);

// The parameter that a store making the host's classes or not makes from the record, or null.
ParamObjects::ParamObject* MakeParameterFromRecord(const ParameterRecord& record, bool hostClasses);
