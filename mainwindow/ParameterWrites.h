#pragma once

#include <type_traits>

#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// A store setter taking its value as Value: SetDouble, SetInt, SetPoint or SetHandle, the four
// types whose values can be compared.
template <class Value>
using ParameterSetter = void (DynamicParameters::*)(const wxString&, Value, bool, ControlHandle, bool);

// Records a write unless the value stayed as it was.
inline void RecordWrite(ParameterHistory& history, const wxString& name, const ParamObjectPtr& oldValue,
                        const ParamObjectPtr& newValue)
{
    if (oldValue && newValue && newValue->IsEqual(*oldValue))
        return;
    history.RecordParameterChange(name, oldValue, newValue, ValueChanged);
}

// Writes through the setter and records the change, unless the value stayed as it was (a slider
// released where it started leaves no step).
template <class Value>
void SetParameterWithHistory(DynamicParameters& store, ParameterHistory& history, const wxString& name,
                             std::type_identity_t<Value> value, ParameterSetter<Value> setter, bool notify,
                             const ControlHandle& control)
{
    ParamObjectPtr oldValue = store.CloneParameter(name);
    (store.*setter)(name, value, notify, control, false);
    RecordWrite(history, name, oldValue, store.CloneParameter(name));
}
