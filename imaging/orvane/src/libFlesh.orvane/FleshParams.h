// The settings of the flesh analysis, read from the flesh parameter file.
// The native library builds this record itself in the emulated heap (with
// no virtual table), so its byte layout in the 32-bit build is fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

class BnTree;

class FleshParams {
 public:
  static constexpr std::size_t kTextSize = 4096;

  // The parameter file's defaults.
  FleshParams();
  FleshParams(const FleshParams &) = default;
  FleshParams &operator=(const FleshParams &) = default;
  virtual ~FleshParams();

  // "FleshParams:" and one line a field; the weight-map spread and the
  // four table keys are not printed.
  std::ostream &print(std::ostream &stream) const;

  std::uint32_t spare = 0;
  double axialProb;
  double clipAmount;
  std::int16_t loff;
  std::int16_t soff;
  std::int16_t toff;
  double lscale;
  double sscale;
  double tscale;
  // The value arrays of the three probability tables, or null.
  double *lCondProb = nullptr;
  double *sCondProb = nullptr;
  double *tCondProb = nullptr;
  std::int32_t useAdvanced;
  double growThreshold;
  double regionThreshold;
  std::int32_t stOnly;
  bool tSpace;
  std::int32_t oneDTable;
  // Whether a network was registered under bayesianNetKey when the file was
  // read; never followed: the analysis looks the network up by its key,
  // since the registry may have been emptied since.
  BnTree *bn = nullptr;
  char lCondProbKey[kTextSize];
  char sCondProbKey[kTextSize];
  char tCondProbKey[kTextSize];
  char bayesianNetKey[kTextSize];
  char threeDLutKey[kTextSize];
  double beta;
  double frontLitBeta;
  double backLitBeta;
  double fleshPrefAdj;
  double fleshNeutralAim;
  double fleshCountThresh;
  double percentFleshAdj;
  double exposureLimit;
  char intermediateImageDir[kTextSize];
  std::uint8_t writeIntermediateImages;
  bool useSmallAnalysisImage;
  bool darkenOnly;
};

#if defined(__i386__)
// The native library's layout (offsetof on a class with a virtual table is
// what GCC lays out, which is the point here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(FleshParams) == 24752, "the parameter block is 24,752 bytes");
static_assert(offsetof(FleshParams, axialProb) == 8 && offsetof(FleshParams, clipAmount) == 16, "spread and clip");
static_assert(offsetof(FleshParams, loff) == 24 && offsetof(FleshParams, toff) == 28, "axis offsets");
static_assert(offsetof(FleshParams, lscale) == 32 && offsetof(FleshParams, tscale) == 48, "bin widths");
static_assert(offsetof(FleshParams, lCondProb) == 56 && offsetof(FleshParams, tCondProb) == 64, "table values");
static_assert(offsetof(FleshParams, useAdvanced) == 68 && offsetof(FleshParams, growThreshold) == 72, "mode");
static_assert(offsetof(FleshParams, regionThreshold) == 80 && offsetof(FleshParams, stOnly) == 88, "regions");
static_assert(offsetof(FleshParams, tSpace) == 92 && offsetof(FleshParams, oneDTable) == 96, "flags");
static_assert(offsetof(FleshParams, bn) == 100 && offsetof(FleshParams, lCondProbKey) == 104, "network");
static_assert(offsetof(FleshParams, sCondProbKey) == 4200 && offsetof(FleshParams, tCondProbKey) == 8296, "keys");
static_assert(offsetof(FleshParams, bayesianNetKey) == 12392 && offsetof(FleshParams, threeDLutKey) == 16488, "keys");
static_assert(offsetof(FleshParams, beta) == 20584 && offsetof(FleshParams, frontLitBeta) == 20592, "gains");
static_assert(offsetof(FleshParams, backLitBeta) == 20600 && offsetof(FleshParams, fleshPrefAdj) == 20608, "gains");
static_assert(offsetof(FleshParams, fleshNeutralAim) == 20616 && offsetof(FleshParams, fleshCountThresh) == 20624,
              "aim");
static_assert(offsetof(FleshParams, percentFleshAdj) == 20632 && offsetof(FleshParams, exposureLimit) == 20640,
              "limits");
static_assert(offsetof(FleshParams, intermediateImageDir) == 20648, "debug folder");
static_assert(offsetof(FleshParams, writeIntermediateImages) == 24744 && offsetof(FleshParams, useSmallAnalysisImage) ==
                  24745 && offsetof(FleshParams, darkenOnly) == 24746,
              "last flags");
#pragma GCC diagnostic pop
#endif
