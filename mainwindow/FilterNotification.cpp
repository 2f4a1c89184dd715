/*
 * Sends one parameter change to a filter's callback, passing a colour value as a unit triple and
 * any other value as null.
 */
#include "mainwindow/FilterNotification.h"

#include "engine/interface/RirInterface.h"
#include "mainwindow/ColourTriple.h"
#include "params/ColorParam.h"

std::int32_t NotifyFilterParameterChanged(rirFilterTable* filter, const wxString& name,
                                          const ParamObjectPtr& newValue)
{
    if (!filter || !filter->filterparameterchanged)
        return 0;
    // The UTF-8 buffer and the colour must stay alive until the callback returns, because the
    // change holds pointers into both.
    const wxScopedCharBuffer utf8 = name.utf8_str();
    ColourTriple colour;
    const void* value = nullptr;
    if (const auto* colourParam = dynamic_cast<const ParamObjects::ColorParam*>(newValue.get()))
    {
        colour = ColourToUnitTriple(colourParam->GetValue());
        value = &colour;
    }
    rirParameterChange change{utf8.data(), 0, value};
    return filter->filterparameterchanged(filter, &change);
}
