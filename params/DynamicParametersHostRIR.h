#pragma once

#include "params/DynamicParametersCommon.h"

// The application's store: the general classes and those that only the host uses (byte blocks,
// tables, bitmap handles, control points).
class DynamicParametersHostRIR : public DynamicParametersCommon
{
public:
    ParamObjects::ParamObject* CreateParameter(const ParameterRecord& record) const override;

private:
    wxDECLARE_DYNAMIC_CLASS(DynamicParametersHostRIR);
};
