#include "params/DynamicParametersHostRIR.h"

#include "params/BmpHandleParam.h"
#include "params/LUTParam.h"
#include "params/MyBinaryParam.h"
#include "params/PinxHandleParam.h"

using namespace ParamObjects;

wxIMPLEMENT_DYNAMIC_CLASS(DynamicParametersHostRIR, DynamicParametersCommon);

ParamObject* DynamicParametersHostRIR::CreateParameter(const ParameterRecord& record) const
{
    switch (record.ParamType())
    {
    case MyBinaryParam::TypeCode:
        return new MyBinaryParam(record);
    case LUTParam::TypeCode:
        return new LUTParam(record);
    case BmpHandleParam::TypeCode:
        return new BmpHandleParam(record);
    case PinxHandleParam::TypeCode:
        return new PinxHandleParam(record);
    default:
        return DynamicParametersCommon::CreateParameter(record);
    }
}
