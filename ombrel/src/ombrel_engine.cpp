#include "ombrel_engine.h"

#include "ombrel_math.h"
#include "platform/ombrel_platform.h"

namespace ombrel {

int32_t top_sample_for(int32_t bitDepth) {
  if (bitDepth == 12) return 4095;
  if (bitDepth == 14) return 16383;
  return 0;
}

// ---- construction ----

OmbrelEngineBase::OmbrelEngineBase()
    : staticInfo{},
      dynamicInfo{},
      elapsedTicks(0),
      frameStartTick(0),
      blockWeightSum(0.0),
      blockRatioSum(0.0),
      visibleLogSum(0.0),
      infraredLogSum(0.0),
      sampleWeightSum(0.0),
      topCode(0.0f),
      crosstalk(0.0f),
      clearLevel(0.0f),
      weightSlope(0.0f),
      weightOffset(0.0f),
      defectCount(0),
      sampleCount(0) {}

OmbrelEngineBase::~OmbrelEngineBase() = default;

// The tables are left as the zero-filled block gives them until set-up fills
// the entries of the engine's bit depth.
void *OmbrelEngineBase::operator new(std::size_t bytes) noexcept {
  return platform::allocate_zeroed(bytes);
}

void OmbrelEngineBase::operator delete(void *block) noexcept { platform::release(block); }

OmbrelEngine::OmbrelEngine() = default;
OmbrelEngine::~OmbrelEngine() = default;

// ---- neutral parameters ----

float OmbrelEngineBase::effectiveCrosstalk(float k) { return k; }
int32_t OmbrelEngineBase::checkDynamicInfo(const OmbrelInfoDynamicTag &) { return kStatusOk; }
int32_t OmbrelEngineBase::checkStaticInfo(const OmbrelInfoStaticTag &) { return kStatusOk; }
float OmbrelEngineBase::minimumInfraredSample() { return 0.0f; }
int32_t OmbrelEngineBase::samplingStep(uint32_t) { return 1; }
float OmbrelEngineBase::defectThreshold(float, int32_t) { return 0.0f; }

void OmbrelEngineBase::fillFactorTables(int32_t bitDepth) {
  const int32_t top = top_sample_for(bitDepth);
  for (int32_t i = 0; i < top; ++i) {
    weakFactorTable[i] = 1.0f;
    strongFactorTable[i] = 1.0f;
  }
}

float OmbrelEngineBase::strongCrosstalk(float k) { return k >= 1.0f ? 1.0f : 0.0f; }

// ---- the library's parameters ----

float OmbrelEngine::effectiveCrosstalk(float k) {
  (void)strongCrosstalk(k);
  return k;
}

int32_t OmbrelEngine::checkDynamicInfo(const OmbrelInfoDynamicTag &info) {
  return check_dynamic_record(info);
}

int32_t OmbrelEngine::checkStaticInfo(const OmbrelInfoStaticTag &info) {
  return check_static_record(info);
}

float OmbrelEngine::minimumInfraredSample() { return 0.007335f; }

int32_t OmbrelEngine::samplingStep(uint32_t sampleCount) {
  return sampleCount < 1000000u ? 1 : 4;
}

// The log-code drop that an infrared attenuation by 1 + d causes. The
// comparison is in single precision, so at exactly k = 0.035 the weak
// threshold applies while strongCrosstalk already answers 1.
float OmbrelEngine::defectThreshold(float k, int32_t bitDepth) {
  const int32_t top = top_sample_for(bitDepth);
  if (top == 0) return 0.0f;
  const double d = k > 0.035f ? 0.1646 : 0.02;
  return static_cast<float>(top * decimal_log(1.0 + d) / decimal_log(top + 1.0));
}

void OmbrelEngine::fillFactorTables(int32_t bitDepth) {
  const int32_t top = top_sample_for(bitDepth);
  if (top == 0) return;
  for (int32_t i = 0; i < top; ++i) {
    weakFactorTable[i] = 1.3f;
    strongFactorTable[i] = 0.8f;
  }
  const int32_t boosted = static_cast<int32_t>(top * 0.00221);
  for (int32_t i = 0; i < boosted; ++i) weakFactorTable[i] = 2.3f;
}

float OmbrelEngine::strongCrosstalk(float k) { return k >= 0.035f ? 1.0f : 0.0f; }

// ---- set-up and per-frame records ----

int32_t OmbrelEngineBase::initialise(const OmbrelInfoStaticTag &info) {
  elapsedTicks = 0;
  const int32_t status = checkStaticInfo(info);
  if (status != kStatusOk) return status;
  staticInfo = info;
  topCode = static_cast<float>(top_sample_for(info.bitDepth));
  buildTables(info.bitDepth);
  fillFactorTables(info.bitDepth);
  return kStatusOk;
}

int32_t OmbrelEngineBase::prepareFrame(const OmbrelInfoDynamicTag &info) {
  frameStartTick = platform::tick_count();
  const int32_t status = checkDynamicInfo(info);
  if (status != kStatusOk) return status;
  dynamicInfo = info;
  if (info.regionFlag == 0) {
    dynamicInfo.regionLeft = 0;
    dynamicInfo.regionTop = 0;
    dynamicInfo.regionRight = info.width - 1;
    dynamicInfo.regionBottom = info.height - 1;
  }
  return kStatusOk;
}

// ---- tables ----

void OmbrelEngineBase::buildTables(int32_t bitDepth) {
  const int32_t top = top_sample_for(bitDepth);
  if (top == 0) return;
  const int32_t codes = top + 1;
  const float s = static_cast<float>(top / decimal_log(codes));
  for (int32_t v = 0; v < codes; ++v) {
    logTable[v] = static_cast<float>(s * decimal_log(v + 1.0));
  }
  // The high byte keeps 4 fractional bits; above the bit depth's last high
  // byte the entries stay 0.
  const int32_t high_limit = bitDepth == 12 ? 16 : 64;
  for (int32_t h = 0; h < static_cast<int32_t>(kExpTableSize); ++h) {
    expHighTable[h] =
        h < high_limit ? static_cast<int64_t>(decimal_power(256.0 * h / s) * 16.0 + 0.5) : 0;
  }
  for (int32_t l = 0; l < static_cast<int32_t>(kExpTableSize); ++l) {
    expLowTable[l] = static_cast<int64_t>(decimal_power(l / static_cast<double>(s)) * 65536.0 + 0.5);
  }
}

// 10^(i / s) − 1 from two table entries: the product carries 20 fractional
// bits. Log codes above M (or not a number) come back as M − 1; negative ones,
// which the tables do not cover, come back as 0.
uint16_t OmbrelEngineBase::logToSample(float x) const {
  float v = x + 0.5f;
  if (!(v <= topCode)) v = topCode;
  const int32_t i = v > 0.0f ? static_cast<int32_t>(v) : 0;
  const int64_t p = expHighTable[(i >> 8) & 255] * expLowTable[i & 255];
  return static_cast<uint16_t>((p >> 20) - 1);
}

// The weight line falls, in log code, from 1 at 99 % of clear-film
// transmission to 0 at 60.6 %.
void OmbrelEngineBase::fitWeightLine() {
  const double top = topCode;
  const uint32_t i0 = static_cast<uint32_t>(top) & 0xffffu;
  const uint32_t i1 = static_cast<uint32_t>(top * 0.606) & 0xffffu;
  const uint32_t i2 = static_cast<uint32_t>(top * 0.99) & 0xffffu;
  const float d1 = logTable[i1] - logTable[i0];
  const float d2 = logTable[i2] - logTable[i0];
  float slope;
  float offset;
  if (d1 - d2 != 0.0f) {
    slope = 1.0f / (d1 - d2);
    offset = slope * d1;
  } else {
    offset = 1.0f;
    slope = -topCode;
  }
  weightSlope = slope;
  weightOffset = offset;
}

}  // namespace ombrel
