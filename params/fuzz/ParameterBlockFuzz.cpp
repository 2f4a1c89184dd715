// Parameter blocks come from memory that other parts fill: any bytes must be refused or applied
// without a fault, and an applied block must write back and read again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/ToolkitAssertions.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"

namespace
{
// Reads every byte of the values it is told, so that the sanitizers see a bad pointer.
class TouchingControl : public DynamicControlInterface
{
public:
    void SetValue(const wxString& key, std::int32_t type, const void* value) override
    {
        touched += key.length();
        if (type == ControlValueType::Utf8Text)
            touched += std::strlen(static_cast<const char*>(value));
        else if (type == ControlValueType::Histogram)
        {
            const auto* histogram = static_cast<const HistogramValue*>(value);
            for (std::int32_t channel = 0; channel < histogram->channels; ++channel)
                for (std::int32_t bin = 0; bin < histogram->bins; ++bin)
                    touched += histogram->counts[channel][bin] != 0.0;
        }
        else if (type == ControlValueType::ControlPoint)
            touched += static_cast<const PinxHandle*>(value)->inking;
    }
    bool GetValue(const wxString&, std::int32_t, void*) override { return false; }
    bool Enable(bool) override { return true; }

    std::size_t touched = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AbortOnToolkitAssertions();
    TouchingControl control;
    DynamicParametersHostRIR store;
    RegisterHostParameters(&store);
    // The engine adds the histogram it fills; a block may carry a record for it.
    store.SetHistogram("qor::Pinx.LevelsAndCurves.histogram", nullptr);
    store.SetControl("qor::Pinx", control.GetControlHandle(), false);
    store.SetControl("qor::Pinx.HandleCount", control.GetControlHandle(), false);
    store.SetControl("qor::Pinx.LevelsAndCurves.histogram", control.GetControlHandle(), false);

    if (store.ApplyBlock(data, size, true) != BlockStatus::Ok)
        return 0;

    ParameterBlock* filtered = nullptr;
    ParameterBlock* written = nullptr;
    store.Serialize("", &written);
    DynamicParametersHostRIR copy;
    if (FilterParameterBlock("qor::Pinx", data, &filtered) != BlockStatus::Ok ||
        copy.ApplyBlock(written, true) != BlockStatus::Ok ||
        copy.ApplyBlock(filtered, true) != BlockStatus::Ok)
        __builtin_trap(); // the writers made a block that their own reader refuses
    FreeParameterBlock(filtered);
    FreeParameterBlock(written);
    return 0;
}
