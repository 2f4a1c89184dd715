#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Orrery.h"
#include "engine/ParameterNames.h"
#include "engine/UserColorSolver.h"

namespace
{

constexpr char kUserColourPrefix[] = "UserColor[";

// The point index after the bracket: an optional sign and the leading digits, 0 without digits.
// Beyond a few digits the index is out of any range, so it stops growing there.
int64_t IndexAfterPrefix(const char* text)
{
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    int64_t index = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        index = std::min<int64_t>(index * 10 + (*text - '0'), INT32_MAX + int64_t{1});
    }
    return negative ? -index : index;
}

} // namespace

int32_t rirOrrery::ParameterChanged(rirParameterChange* change)
{
    const size_t prefixLength = sizeof kUserColourPrefix - 1;
    if (sampledColours_.empty() || !change->name || !change->value ||
        std::strncmp(change->name, kUserColourPrefix, prefixLength) != 0)
    {
        return 0;
    }
    // Only a point of the last reading has a sampled colour to start from.
    const int64_t index = IndexAfterPrefix(change->name + prefixLength);
    if (index < 0 || index >= static_cast<int64_t>(sampledColours_.size()))
    {
        return 0;
    }
    const std::string name = IndexedName("Handle", static_cast<int32_t>(index));
    PinxHandle point{};
    if (Host().GetHandle(name.c_str(), &point) != RIR_OK)
    {
        return 0;
    }
    const auto* picked = static_cast<const double*>(change->value);
    SolveUserColor(Tables(), point, sampledColours_[index], {picked[0], picked[1], picked[2]});
    Host().SetHandle(name.c_str(), &point);
    return 0;
}
