/*
 * Builds parameters from block records for the application's store, passing true where the general
 * store passes false.
 */
#include "params/DynamicParametersHostRIR.h"

#include "params/ParamTypes.h"

wxIMPLEMENT_DYNAMIC_CLASS(DynamicParametersHostRIR, DynamicParametersCommon);

ParamObjects::ParamObject* DynamicParametersHostRIR::CreateParameter(const ParameterRecord& record) const
{
    return MakeParameterFromRecord(record, true);
}
