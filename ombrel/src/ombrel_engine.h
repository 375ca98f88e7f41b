// The correction engine: copies of the caller's records, the statistics of
// the current frame and the conversion tables every algorithm works through.
//
// Samples are 12- or 14-bit codes 0..M. All statistics and corrections work on
// single-precision log codes L(v) = s × log10(v + 1), s = M / log10(M + 1), so
// L(0) = 0 and L(M) = M; tables stand in for per-sample logarithms and powers.
//
// `OmbrelEngineBase` carries every field and neutral parameters; `OmbrelEngine`
// supplies the library's parameters through the same virtual operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ombrel_records.h"

namespace ombrel {

constexpr std::size_t kSampleTableSize = 65536;  // room for every 16-bit value
constexpr std::size_t kExpTableSize = 256;

class OmbrelEngineBase {
 public:
  OmbrelEngineBase();
  virtual ~OmbrelEngineBase();

  // The engine and its tables are one zero-filled block from the platform
  // layer; a failed allocation gives null instead of an exception.
  static void *operator new(std::size_t bytes) noexcept;
  static void operator delete(void *block) noexcept;

  // Parameters. The base gives neutral ones.
  virtual float effectiveCrosstalk(float k);
  virtual int32_t checkDynamicInfo(const OmbrelInfoDynamicTag &info);
  virtual int32_t checkStaticInfo(const OmbrelInfoStaticTag &info);
  virtual float minimumInfraredSample();
  virtual int32_t samplingStep(uint32_t sampleCount);
  virtual float defectThreshold(float k, int32_t bitDepth);
  virtual void fillFactorTables(int32_t bitDepth);
  virtual float strongCrosstalk(float k);

  // Checks the static record and builds the tables; 0 or the check's result.
  int32_t initialise(const OmbrelInfoStaticTag &info);
  // Notes the frame's start time, checks the dynamic record and keeps a copy
  // (with the whole frame as its region when the region flag is 0).
  int32_t prepareFrame(const OmbrelInfoDynamicTag &info);

  void buildTables(int32_t bitDepth);
  uint16_t logToSample(float x) const;
  void fitWeightLine();

  // The frame algorithms. `planes` is where the dynamic record's planes word
  // points: four planes of width × height samples, colour 0..2 then infrared.
  void estimateCrosstalk(const uint16_t *planes);
  int32_t correctFrame(uint16_t *planes);
  void countDefects(const uint16_t *planes, int32_t width, int32_t height);
  void countDefectsInRegion(const uint16_t *planes, int32_t width, int32_t height,
                            int32_t regionLeft, int32_t regionTop, int32_t regionRight,
                            int32_t regionBottom);

  uint32_t elapsed() const { return elapsedTicks; }

  // The largest sample code M of the engine's bit depth (0 before set-up).
  int32_t topSample() const { return static_cast<int32_t>(topCode); }

  OmbrelInfoStaticTag staticInfo;
  OmbrelInfoDynamicTag dynamicInfo;
  uint32_t elapsedTicks;
  uint32_t frameStartTick;
  double blockWeightSum;   // S0
  double blockRatioSum;    // S1
  double visibleLogSum;    // S2
  double infraredLogSum;   // S3
  double sampleWeightSum;  // S4
  float topCode;
  float crosstalk;   // k
  float clearLevel;  // o
  float weightSlope;   // A
  float weightOffset;  // B
  uint32_t defectCount;
  uint32_t sampleCount;
  float logTable[kSampleTableSize];
  float weakFactorTable[kSampleTableSize];
  float strongFactorTable[kSampleTableSize];
  int64_t expHighTable[kExpTableSize];
  int64_t expLowTable[kExpTableSize];

 private:
  // One horizontal band of 8 × 8 blocks of the crosstalk estimate.
  void accumulateBand(const uint16_t *const visibleRows[8], const uint16_t *const infraredRows[8],
                      int32_t blockCount, int32_t step);
};

class OmbrelEngine final : public OmbrelEngineBase {
 public:
  OmbrelEngine();
  ~OmbrelEngine() override;

  float effectiveCrosstalk(float k) override;
  int32_t checkDynamicInfo(const OmbrelInfoDynamicTag &info) override;
  int32_t checkStaticInfo(const OmbrelInfoStaticTag &info) override;
  float minimumInfraredSample() override;
  int32_t samplingStep(uint32_t sampleCount) override;
  float defectThreshold(float k, int32_t bitDepth) override;
  void fillFactorTables(int32_t bitDepth) override;
  float strongCrosstalk(float k) override;
};

// M for a bit depth: 4095, 16383, or 0 for a depth the library does not know.
int32_t top_sample_for(int32_t bitDepth);

}  // namespace ombrel
