#ifndef KORVEL_DR_CONTEXT_H
#define KORVEL_DR_CONTEXT_H

// The defect engine's context record, one per defect rectangle, and the
// entry functions that run detection and repair through the front end of the
// context's defect type.

#include "DRbitPlane.h"
#include "DRsettings.h"

#include <cstdint>

constexpr int32_t kDRmaxBuffers = 16;

constexpr int32_t kDRdefectDust = 0;
constexpr int32_t kDRdefectRedEye = 1;
constexpr int32_t kDRdefectScratch = 2;
constexpr int32_t kDRdefectBlemish = 3;
constexpr int32_t kDRdefectDate = 4;
constexpr int32_t kDRdefectTypes = 5;

constexpr int32_t kDRencodingRgb = 0;
constexpr int32_t kDRencodingQuillYcc = 1;
constexpr int32_t kDRencodingHooks = 99;

struct DRimageGeometry {
  int32_t width;
  int32_t height;
  int32_t layout;  // 1: one pixel buffer with band offsets; 0: three band pointers
  int32_t bytesPerSample;
  int32_t bitDepth;
  int32_t bandMin0, bandMax0, bandMin1, bandMax1, bandMin2, bandMax2;
  int32_t bandOffset0, bandOffset1, bandOffset2;
  int32_t pixelStride;
  int32_t linePadding;
  int32_t colourEncoding;
};

struct DRbufferTable {
  int32_t workWidth;
  int32_t workHeight;
  int32_t count;
  int32_t sizes[kDRmaxBuffers];
  void* buffers[kDRmaxBuffers];
  int32_t freeAfter[kDRmaxBuffers];  // 1: working buffer freed after the pass; 0: kept until release
};

struct DRcontext;

struct DRcallbacks {
  int32_t (*fixGeometry)(DRcontext*);
  int32_t (*bufferNeeds)(DRcontext*, int32_t* count, int32_t* sizes);
  int32_t (*checkBuffers)(DRcontext*, int32_t count, const int32_t* sizes);
  int32_t (*detect)(DRcontext*, void* pixels);
  int32_t (*fix)(DRcontext*, void* pixels);
  int32_t (*classMap)(DRcontext*, DRbitPlane** out);
  int32_t (*setRegion)(DRcontext*, int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t (*defaults)(DRcontext*);
  int32_t (*tune)(DRcontext*, int32_t tag, void* value);
  int32_t (*validateDetect)(DRcontext*);
  int32_t (*validateFix)(DRcontext*);
};

struct DRrect {
  int32_t left, top, right, bottom;
};

// Three-value colour conversion: (in 0, in 1, in 2, out 0, out 1, out 2).
using DRcolourHook = int32_t (*)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);

// Where the engine takes its buffers from; absent means the C heap. The
// defect operations may count or cap the memory of a pass through it.
struct DRbufferAllocator {
  void* (*allocate)(void* user, int32_t bytes);  // zero-filled, or null
  void (*release)(void* user, void* buffer);
  void* user;
};

struct DRcontext {
  DRcallbacks callbacks;
  int32_t state;  // 0 detection set up, 1 fix set up
  DRimageGeometry detectImage;
  DRrect region;
  DRbufferTable detectWork;
  int32_t detectOwnsBuffers;
  DRbitPlane* classMap;
  int32_t rescaled;
  float scaleX, scaleY;
  DRimageGeometry fixImage;
  DRrect fixRegion;
  DRbufferTable fixWork;
  int32_t fixOwnsBuffers;
  DRcolourHook importHook;
  DRcolourHook exportHook;
  DRdustSettings dust;
  DRredEyeSettings redEye;
  DRscratchSettings scratch;
  DRblemishSettings blemish;
  DRdateSettings date;
  // Set by the caller after DRinitDetect (which clears it) when the buffers
  // are to come from elsewhere than the C heap.
  const DRbufferAllocator* allocator;
};

int32_t DRinitDetect(DRcontext* context, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bitDepth,
                     int32_t band0Offset, int32_t band1Offset, int32_t band2Offset, int32_t pixelStride,
                     int32_t linePadding, int32_t defectType, int32_t ownBuffers, int32_t colourEncoding);
int32_t DRsetRegion(DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t DRtune(DRcontext* context, ...);
int32_t DRdetect(DRcontext* context, void* pixels);
int32_t DRgetClassMap(DRcontext* context, DRbitPlane** out);
int32_t DRinitFix(DRcontext* context, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bitDepth,
                  int32_t band0Offset, int32_t band1Offset, int32_t band2Offset, int32_t pixelStride,
                  int32_t linePadding, int32_t defectType, int32_t ownBuffers, int32_t colourEncoding);
int32_t DRfix(DRcontext* context, void* pixels);
int32_t DRrelease(DRcontext* context);
int32_t DRqueryPoint(const DRbitPlane* plane, int32_t x, int32_t y, int32_t* out);
int32_t DRselectCallbacks(int32_t defectType, DRcallbacks* out);
int32_t RedEyeGetParameters(const DRcontext* context, DRredEyeSettings* out);
int32_t DustGetParameterSet(int32_t dustType, int32_t preset, DRdustSettings* out);
int32_t DateGetParameterSet(DRdateSettings* out);
int32_t BlemishGetParameterSet(DRblemishSettings* out);

// The same set-ups over a given operation table instead of the one the
// defect type selects; the public entry functions run through these.
int32_t DRinitDetectWith(DRcontext* context, const DRcallbacks* operations, int32_t width, int32_t height,
                         int32_t bytesPerSample, int32_t bitDepth, int32_t band0Offset, int32_t band1Offset,
                         int32_t band2Offset, int32_t pixelStride, int32_t linePadding, int32_t ownBuffers,
                         int32_t colourEncoding);
int32_t DRinitFixWith(DRcontext* context, const DRcallbacks* operations, int32_t width, int32_t height,
                      int32_t bytesPerSample, int32_t bitDepth, int32_t band0Offset, int32_t band1Offset,
                      int32_t band2Offset, int32_t pixelStride, int32_t linePadding, int32_t ownBuffers,
                      int32_t colourEncoding);

// Shared by the front ends: the fix geometry of dust, scratch, blemish and
// date, and the region checks every set-region operation starts with.
int32_t DRsharedFixGeometry(DRcontext* context);
int32_t DRcheckRegion(const DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Caller-supplied buffers against the front end's own needs of the pass
// (slot 1): -2 when too few or one too small.
int32_t DRcheckBuffersAgainstNeeds(DRcontext* context, int32_t count, const int32_t* sizes);
// The class map copied into the plane of detection buffer `copyBuffer`,
// which is returned; -4 when either is missing or not of the work size.
int32_t DRcopyClassMap(DRcontext* context, int32_t copyBuffer, DRbitPlane** out);
// The integer factor of a fix scale within 0.001: k for an enlargement by k,
// -d for a reduction by d, 0 for neither.
int32_t DRintegerScaleFactor(float scale);

// The operation table of each defect type with a front end, or null.
const DRcallbacks* DRfrontEnd(int32_t defectType);

#endif
