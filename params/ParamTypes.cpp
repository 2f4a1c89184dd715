/*
 * Keeps one table of the parameter classes, keyed by type code, and builds parameters from
 * validated records through it. Each entry pairs a class's record-value check with a factory that
 * runs the class's record constructor. It also says which stores may create the class and whether
 * replacing its value tells the control. The block validator reaches the check through
 * FindParamType, and MakeParameterFromRecord adds the store rule on top of the same lookup.
 */
#include "params/ParamTypes.h"

#include <algorithm>
#include <array>

#include "params/BmpHandleParam.h"
#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/HistogramParam.h"
#include "params/IntParam.h"
#include "params/LUTParam.h"
#include "params/MyBinaryParam.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/StringParam.h"

using namespace ParamObjects;

namespace
{
template <class Param> ParamObject* FromRecord(const ParameterRecord& record)
{
    return new Param(record);
}

// The classes without a record value of their own take any value and keep only the flag.
bool AnyValue(RecordValue)
{
    return true;
}

template <class Param> constexpr ParamType Type(MadeBy madeBy, bool toldOnReplacement)
{
    // The class must declare a static TypeCode and a static RecordValueFits for this entry to
    // compile.
    return {Param::TypeCode, Param::RecordValueFits, FromRecord<Param>, madeBy, toldOnReplacement};
}

// These classes never tell their control on replacement, and any value bytes pass the check.
template <class Param> constexpr ParamType ValuelessType(MadeBy madeBy)
{
    return {Param::TypeCode, AnyValue, FromRecord<Param>, madeBy, false};
}

constexpr std::array Types{
    Type<IntParam>(MadeBy::EveryStore, true),
    Type<BoolParam>(MadeBy::EveryStore, false),
    Type<DoubleParam>(MadeBy::EveryStore, true),
    Type<PointParam>(MadeBy::EveryStore, true),
    Type<SizeParam>(MadeBy::EveryStore, false),
    Type<RectParam>(MadeBy::EveryStore, false),
    Type<ColorParam>(MadeBy::EveryStore, false),
    Type<StringParam>(MadeBy::EveryStore, false),
    Type<MyBinaryParam>(MadeBy::HostStore, false),
    // Only an existing histogram reads a record: the engine makes it.
    ParamType{HistogramParam::TypeCode, HistogramParam::RecordValueFits, nullptr, MadeBy::NoStore, false},
    ValuelessType<LUTParam>(MadeBy::HostStore),
    ValuelessType<BmpHandleParam>(MadeBy::HostStore),
    Type<ColorExtParam>(MadeBy::EveryStore, false),
    Type<PinxHandleParam>(MadeBy::HostStore, true),
};
} // namespace

const ParamType* FindParamType(std::int32_t typeCode)
{
    // This is a linear search over the table, so a duplicated code would resolve to its first
    // entry.
    const auto found = std::find_if(Types.begin(), Types.end(),
                                    [&](const ParamType& type) { return type.typeCode == typeCode; });
    return found == Types.end() ? nullptr : &*found;
}

ParamObject* MakeParameterFromRecord(const ParameterRecord& record, bool hostClasses)
{
    // Only the low byte of the record's code is used, so 0x109 finds the entry for code 9.
    const ParamType* type = FindParamType(record.ParamType());
    // Example: a MyBinaryParam record (code 9) read by a store that does not make the host's
    // classes gives null. The NoStore test also keeps the histogram's null factory from ever being
    // called.
    if (type == nullptr || type->madeBy == MadeBy::NoStore ||
        (type->madeBy == MadeBy::HostStore && !hostClasses))
        return nullptr;
    return type->fromRecord(record);
}
