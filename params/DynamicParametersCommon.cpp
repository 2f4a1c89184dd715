#include "params/DynamicParametersCommon.h"

#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/IntParam.h"
#include "params/PointParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/StringParam.h"

using namespace ParamObjects;

wxIMPLEMENT_DYNAMIC_CLASS(DynamicParametersCommon, DynamicParameters);

ParamObject* DynamicParametersCommon::CreateParameter(const ParameterRecord& record) const
{
    switch (record.ParamType())
    {
    case IntParam::TypeCode:
        return new IntParam(record);
    case BoolParam::TypeCode:
        return new BoolParam(record);
    case DoubleParam::TypeCode:
        return new DoubleParam(record);
    case PointParam::TypeCode:
        return new PointParam(record);
    case SizeParam::TypeCode:
        return new SizeParam(record);
    case RectParam::TypeCode:
        return new RectParam(record);
    case ColorParam::TypeCode:
        return new ColorParam(record);
    case StringParam::TypeCode:
        return new StringParam(record);
    case ColorExtParam::TypeCode:
        return new ColorExtParam(record);
    default:
        return DynamicParameters::CreateParameter(record);
    }
}
