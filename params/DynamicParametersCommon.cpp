/*
 * Builds parameters from block records for the general store, passing false where the host store
 * passes true.
 */
#include "params/DynamicParametersCommon.h"

#include "params/ParamTypes.h"

wxIMPLEMENT_DYNAMIC_CLASS(DynamicParametersCommon, DynamicParameters);

ParamObjects::ParamObject* DynamicParametersCommon::CreateParameter(const ParameterRecord& record) const
{
    return MakeParameterFromRecord(record, false);
}
