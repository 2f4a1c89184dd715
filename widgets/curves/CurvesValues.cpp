/*
 * Reads and writes the model's fields by parameter name. One static table, built on first use,
 * maps every name to a field, channel and slot. Both entry points look a key up there and check
 * the value type against the field. They then reach the field through Coordinate, whose reference
 * serves reading and writing alike.
 */
#include "widgets/curves/CurvesValues.h"

#include "widgets/DynamicControlInterface.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace
{

enum class Field
{
    Count,
    LowX,
    LowY,
    HighX,
    HighY,
    Gamma,
    PointX,
    PointY
};

struct ValueName
{
    Field field;
    int channel;
    // Curve-point index; it is 0 and unused for the other fields.
    int slot;
};

std::map<std::string, ValueName> MakeNames()
{
    // Word order is channel order, so "CP_G[3]_y" maps to PointY of channel 2, slot 3. Each
    // channel gets six names plus two per point slot.
    const char* const words[LevelsAndCurvesModel::kChannels] = {"RGB", "R", "G", "B"};
    std::map<std::string, ValueName> names;
    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        const std::string word = words[c];
        names["Number_CP_" + word] = {Field::Count, c, 0};
        names["CP_LO_" + word + "_x"] = {Field::LowX, c, 0};
        names["CP_LO_" + word + "_y"] = {Field::LowY, c, 0};
        names["CP_HI_" + word + "_x"] = {Field::HighX, c, 0};
        names["CP_HI_" + word + "_y"] = {Field::HighY, c, 0};
        names["gamma_" + word] = {Field::Gamma, c, 0};
        for (int i = 0; i < LevelsAndCurvesModel::kMaxPoints; ++i)
        {
            const std::string slot = "CP_" + word + "[" + std::to_string(i) + "]";
            names[slot + "_x"] = {Field::PointX, c, i};
            names[slot + "_y"] = {Field::PointY, c, i};
        }
    }
    return names;
}

const ValueName* Find(const wxString& key)
{
    static const std::map<std::string, ValueName> names = MakeNames();
    // Only the text after the last dot is matched, exactly and case-sensitively, so any prefix
    // reaches the same field.
    const auto found = names.find(key.AfterLast('.').utf8_string());
    return found == names.end() ? nullptr : &found->second;
}

float& Coordinate(LevelsAndCurvesModel& model, const ValueName& name)
{
    // Count has no coordinate and would fall to the default, which returns gamma, so every caller
    // turns Count away before coming here.
    switch (name.field)
    {
    case Field::LowX:
        return model.Low(name.channel).x;
    case Field::LowY:
        return model.Low(name.channel).y;
    case Field::HighX:
        return model.High(name.channel).x;
    case Field::HighY:
        return model.High(name.channel).y;
    case Field::PointX:
        return model.Point(name.channel, name.slot).x;
    case Field::PointY:
        return model.Point(name.channel, name.slot).y;
    default:
        return model.Gamma(name.channel);
    }
}

bool IsPoint(const ValueName& name)
{
    return name.field == Field::PointX || name.field == Field::PointY;
}

} // namespace

bool SetCurvesValue(LevelsAndCurvesModel& model, const wxString& key, int32_t type, const void* value)
{
    const ValueName* found = Find(key);
    if (!found || !value)
        return false;
    if (type == ControlValueType::Int && found->field == Field::Count)
    {
        model.SetCount(found->channel, *static_cast<const int32_t*>(value));
        return true;
    }
    // A double for the count, or an int for any other field, is refused.
    if (type != ControlValueType::Double || found->field == Field::Count)
        return false;
    const double number = *static_cast<const double*>(value);
    // NaN would break the curve's ordering of its points, and a value beyond float's range turns
    // into one.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    Coordinate(model, *found) = float(number);
    return true;
}

bool GetCurvesValue(LevelsAndCurvesModel& model, const wxString& prefix, const wxString& key, int32_t type,
                    void* value)
{
    // Only the getter checks the prefix. With prefix "Tool", "Tool.LevelsAndCurves.gamma_R" is
    // answered but "Other.gamma_R" is not.
    if (!key.StartsWith(prefix + ".LevelsAndCurves"))
        return false;
    const ValueName* found = Find(key);
    if (!found || !value)
        return false;
    if (type == ControlValueType::Int && found->field == Field::Count)
    {
        *static_cast<int32_t*>(value) = model.Count(found->channel);
        return true;
    }
    // Point slots at or above the count are refused: with count 3, slots 0..2 are answered and
    // slot 3 returns false.
    if (type != ControlValueType::Double || found->field == Field::Count ||
        (IsPoint(*found) && found->slot >= model.Count(found->channel)))
        return false;
    *static_cast<double*>(value) = Coordinate(model, *found);
    return true;
}
