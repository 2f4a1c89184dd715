#pragma once

// The flat filter interface between the host and the engine's filters: plain records, tables of
// function pointers and integer result codes. Both sides include this header and neither includes
// the other; no class type and no exception crosses it. Pointer fields are 64-bit, every other field
// keeps its fixed width.

#include <cstddef>
#include <cstdint>

#include "image/ImageRecord.h"

struct HistogramValue;
// The parameter store's 60-byte value of one control point ("Handle[%d]").
struct PinxHandle;
struct RIRHostRecord;

// Results of the parameter entries; the filter passes them through unchanged.
inline constexpr int32_t RIR_OK = 0;
inline constexpr int32_t RIR_NO_PARAMETER_STORE = 2;
inline constexpr int32_t RIR_PARAMETER_NOT_FOUND = 16;

// Every parameter entry takes the host record and a zero-terminated name; the host prefixes the
// name with the filter's entry name and ".". A read that fails leaves its output untouched.
struct ParameterSuite
{
    int32_t version;
    int32_t (*getintpar)(RIRHostRecord* record, const char* name, int32_t* value);
    int32_t (*setintpar)(RIRHostRecord* record, const char* name, int32_t value);
    int32_t (*getdoublepar)(RIRHostRecord* record, const char* name, double* value);
    int32_t (*setdoublepar)(RIRHostRecord* record, const char* name, double value);
    int32_t (*getboolpar)(RIRHostRecord* record, const char* name, int32_t* value);
    int32_t (*setboolpar)(RIRHostRecord* record, const char* name, int32_t value);
    // Colours are three doubles 0..1: red, green, blue.
    int32_t (*getcolorpar)(RIRHostRecord* record, const char* name, double* colour);
    int32_t (*setcolorpar)(RIRHostRecord* record, const char* name, const double* colour);
    // Points are two int32: x, y.
    int32_t (*getpointpar)(RIRHostRecord* record, const char* name, int32_t* point);
    int32_t (*setpointpar)(RIRHostRecord* record, const char* name, const int32_t* point);
    int32_t (*entry11)(RIRHostRecord* record, const char* name, void* word);
    int32_t (*entry12)(RIRHostRecord* record, const char* name, void* word);
    int32_t (*gethistogrampar)(RIRHostRecord* record, const char* name, void* word);
    // The host stores a copy; the caller keeps ownership of the value's arrays.
    int32_t (*sethistogrampar)(RIRHostRecord* record, const char* name, const HistogramValue* value);
    int32_t (*getlutpar)(RIRHostRecord* record, const char* name, void* lut);
    int32_t (*setlutpar)(RIRHostRecord* record, const char* name, const void* lut);
    int32_t (*getbitmappar)(RIRHostRecord* record, const char* name, int32_t* handle);
    int32_t (*setbitmappar)(RIRHostRecord* record, const char* name, int32_t handle);
    int32_t (*getstringpar)(RIRHostRecord* record, const char* name, void* word);
    int32_t (*setstringpar)(RIRHostRecord* record, const char* name, const char* text);
    int32_t (*gethandlepar)(RIRHostRecord* record, const char* name, PinxHandle* value);
    int32_t (*sethandlepar)(RIRHostRecord* record, const char* name, const PinxHandle* value);
    int32_t (*getbinarypar)(RIRHostRecord* record, const char* name, void** data, int32_t* size);
    int32_t (*setbinarypar)(RIRHostRecord* record, const char* name, const void* data, int32_t size);
    int32_t (*getimageinfodata)(RIRHostRecord* record, const char* name, void* info);
    int32_t (*entry26)(RIRHostRecord* record, const char* name, void* word);
    int32_t (*entry27)(RIRHostRecord* record, const char* name, void* word);
};

struct MemorySuite
{
    int32_t version;
    void* (*allocate)(RIRHostRecord* record, int64_t size);
    int32_t (*free)(RIRHostRecord* record, void* block);
};

struct FileSuite
{
    int32_t version;
    int32_t (*open)(RIRHostRecord* record, const char* path, int32_t mode);
    int32_t (*close)(RIRHostRecord* record, int32_t handle);
    int32_t (*read)(RIRHostRecord* record, int32_t handle, void* buffer, int32_t size);
    int32_t (*write)(RIRHostRecord* record, int32_t handle, const void* buffer, int32_t size);
    int32_t (*seek)(RIRHostRecord* record, int32_t handle, int64_t offset, int32_t origin);
    int64_t (*tell)(RIRHostRecord* record, int32_t handle);
    int32_t (*getfreespace)(RIRHostRecord* record, const char* path, int64_t* bytes);
    int32_t (*gettempdir)(RIRHostRecord* record, char* buffer, int32_t size);
};

// The image operations of the host; they take no host record.
struct ProcessingSuite
{
    int32_t version;
    // Planar memory owned by the image over area, rows padded to 16 bytes; null when unsupported.
    _qorImage* (*createimage)(int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel,
                              const qorRect* area);
    int32_t (*entry2)();
    int32_t (*entry3)();
    int32_t (*highpass)();
    int32_t (*median)();
    _qorImage* (*createimagelike)(const _qorImage* model, const qorRect* area);
    // Mean of planes 0..2 over the (2r + 1) square around centre (x, y), r = trunc(radius), each 0..1.
    int32_t (*meancolor)(const _qorImage* image, const int32_t* centre, double radius, double* colour);
    int32_t (*mixer)();
    HistogramValue* (*histogram)(const _qorImage* image);
    int32_t (*rotate)();
    int32_t (*scale)();
    int32_t (*flip)();
    int32_t (*rotationfilterbnds)();
    int32_t (*scalingfilterbnds)();
    int32_t (*flippingfilterbnds)();
    // 0, or 80 when the area falls outside either image.
    int32_t (*copyrect)(const _qorImage* source, _qorImage* destination, const qorRect* area,
                        const int32_t* at, int32_t channelMask);
    void (*freeimage)(_qorImage* image);
    int32_t (*lchhistogram)();
};

struct ProfileSuite
{
    int32_t (*origprofile)(RIRHostRecord* record, void* profile);
    int32_t (*workingprofile)(RIRHostRecord* record, void* profile);
};

// Given to a filter at creation; the host keeps it alive for the filter's whole life.
struct RIRHostRecord
{
    int32_t version;
    // The host object; the callbacks treat null as the absence of a host.
    void* context;
    const char* hostId;
    void (*setprogress)(RIRHostRecord* record, int32_t done, int32_t total);
    // Nonzero asks the filter to stop; callable from any thread.
    uint8_t (*checkabort)(const RIRHostRecord* record);
    ParameterSuite* parameterSuite;
    MemorySuite* memorySuite;
    FileSuite* fileSuite;
    ProcessingSuite* processingSuite;
    ProfileSuite* profileSuite;
};

// Record of filterrequiredrect. The host fills required with requested before the call.
struct rirRectRequest
{
    int32_t width;
    int32_t height;
    qorRect requested;
    qorRect required;
    double scale;
};

inline constexpr int32_t RIR_REGIONS_POINT_SQUARES = 4;
inline constexpr int32_t RIR_REGIONS_WHOLE_IMAGE = 16;

// Record of filterregions.
struct rirRegionRequest
{
    int32_t mode;
    int32_t flags;
    int32_t second;
    int32_t count;
    // Owned by the filter, valid until its next region request or reset.
    qorRect* regions;
    int32_t width;
    int32_t height;
    double scale;
    int32_t fullWidth;
    int32_t fullHeight;
    int32_t reset;
};

inline constexpr int32_t RIR_PREPARE_SET_UP_GRID = 1;
inline constexpr int32_t RIR_PREPARE_BUILD_GRID = 2;
inline constexpr int32_t RIR_PREPARE_GRID_READY = 4;

// Record of filterreadparameters.
struct rirPrepareRequest
{
    // Three planes of 8-bit samples, the same image for every piece of one grid; or null.
    _qorImage* image;
    double scale;
    int32_t mode;
    // The filter does nothing while it is nonzero.
    int32_t skip;
    int32_t withImage;
    int32_t reset;
    int32_t reserved;
    double scale2;
    // The piece of the image counted by this call, or null.
    qorRect* region;
    int32_t flags;
};

// Record of filterusercolors.
struct rirColorRequest
{
    _qorImage* source;
    _qorImage* image;
    double scale;
};

// Record of filterparameterchanged; for a colour the value is three doubles 0..1.
struct rirParameterChange
{
    const char* name;
    int32_t reserved;
    const void* value;
};

// Record of filtermapgeometry.
struct rirGeometryRequest
{
    int32_t input[7];
    int32_t output[7];
};

// Record of filteroptions.
struct rirOptionsRequest
{
    int32_t reserved;
    uint8_t flag;
};

// The block handed to the process entry; the filter never writes it.
struct RIR_CALL_FILTER
{
    _qorImage* src;
    _qorImage* dst;
    // In the coordinates of the source, which is already subsampled by factor.
    qorRect area;
    double scale;
    int32_t mode;
    int32_t reserved;
    int32_t factor;
};

// The filter handle: the host calls every entry as entry(table, &request).
struct rirFilterTable
{
    int32_t version;
    void* self;
    int32_t (*filterdestroy)(rirFilterTable* table);
    int32_t (*filtermapgeometry)(rirFilterTable* table, rirGeometryRequest* request);
    int32_t (*filterrequiredrect)(rirFilterTable* table, rirRectRequest* request);
    int32_t (*filterinfo)(rirFilterTable* table, void** info);
    int32_t (*filterreadparameters)(rirFilterTable* table, rirPrepareRequest* request);
    int32_t (*filterprocess)(rirFilterTable* table, RIR_CALL_FILTER* request);
    int32_t (*filterparameterchanged)(rirFilterTable* table, rirParameterChange* request);
    int32_t (*filteroptions)(rirFilterTable* table, rirOptionsRequest* request);
    int32_t (*filterusercolors)(rirFilterTable* table, rirColorRequest* request);
    int32_t (*filterregions)(rirFilterTable* table, rirRegionRequest* request);
    int32_t (*filterflaga)(rirFilterTable* table, void* request);
    // Word 13 has no entry; it stays null.
    void* unused;
    int32_t (*filterflagb)(rirFilterTable* table, void* request);
};

inline constexpr int32_t RIR_FILTER_TABLE_VERSION = 3;

struct rirFilterDescriptor
{
    rirFilterDescriptor* next;
    const char* name;
    const char* kind;
    const char* vendor;
    int32_t version;
    // Returns the new filter object; the handle is its table, found by the module.
    void* (*create)(RIRHostRecord* host);
};

struct rirModuleInfo
{
    int32_t version;
    const char* vendor;
    // Head of the registered descriptors; the live field of this record.
    rirFilterDescriptor* filters;
};

struct rirModuleInterface
{
    int32_t version;
    rirModuleInfo* (*getModuleInfo)();
    // The host record must outlive the filter; null when no descriptor carries the name.
    rirFilterTable* (*createFilter)(RIRHostRecord* host, const char* name);
};

// The engine module's entry points, called by the host when it loads and unloads its filters.
int32_t RegisterBuiltInFilters();
void FreeBuiltInFilters();
rirModuleInterface* GetBuiltInPluginInterface();
