#pragma once

#include "params/DynamicParameters.h"

// The store that makes the general parameter classes from block records.
class DynamicParametersCommon : public DynamicParameters
{
public:
    ParamObjects::ParamObject* CreateParameter(const ParameterRecord& record) const override;

private:
    wxDECLARE_DYNAMIC_CLASS(DynamicParametersCommon);
};
