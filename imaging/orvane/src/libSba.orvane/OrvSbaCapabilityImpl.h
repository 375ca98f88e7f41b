// The scene balance of one scene: it selects the scene's parameter files,
// turns the scene's information into the balance switches, looks for a
// film splice in the analysis image, runs the two balance passes (the
// order statistics between them belong to the order) and keeps the
// exposure record, the preference record and its shifts for the facade.
// The native scene-balance stage keeps a work block laid out like these
// members and calls the same routines on it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvFosCapability.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvPcodeSrcTypeDPI.h"
#include "OrvSbaDPI.h"
#include "OrvScene.h"
#include "OrvSceneContext.h"
#include "OrvSfsTableDPI.h"
#include "SbaPcode.h"
#include "SbaRecords.h"
#include "SbaSampling.h"

class OrvSbaCapabilityImpl : public OrvObject {
 public:
  static constexpr std::int32_t kHistogramBins = 500;
  static constexpr std::int32_t kMostPeaks = 75;
  // The balance flags of the scene's lighting.
  static constexpr std::int16_t kLighting2 = 0x8;
  static constexpr std::int16_t kLighting1 = 0x10;
  static constexpr std::int16_t kStrangeLight = 0x20;

  // Installs the folder's sector tables, pcodes and parameter files.
  static OrvErrorPtr initialize(const std::string &folder);

  // Reads the scene's switches and selects its parameter files; a failure
  // is the status.
  OrvSbaCapabilityImpl(OrvScenePtr scene, const std::string &fosName);
  // Without a scene, as the emulated checks and the benchmark balance a
  // frame: the parameter set, the pcode block and the 50 × 83 sector table
  // given, the switches from `ixRecord` (1100 bytes; null for none).
  OrvSbaCapabilityImpl(const OrvSbaDPI &dpi, const void *pcodeBlock, std::int32_t pcodeLength,
                       const std::int8_t *sectorTable, const std::uint8_t *ixRecord);
  OrvSbaCapabilityImpl(const OrvSbaCapabilityImpl &) = delete;
  OrvSbaCapabilityImpl &operator=(const OrvSbaCapabilityImpl &) = delete;
  ~OrvSbaCapabilityImpl() override;

  OrvErrorPtr setCmdSwitchFromContext(const OrvSceneContextPtr &context);
  OrvErrorPtr setDpiFromContext(const OrvSceneContextPtr &context);
  // Splice detection, sampling, the frame minimum and the first pass (or
  // the single pass when the order statistics are off).
  OrvErrorPtr analyzePass1(OrvScenePtr scene, const OrvImageData &analysisImage);
  // The second pass with the order statistics when they are valid, the
  // preference and the classification.
  OrvErrorPtr analyzePass2(OrvScenePtr scene, OrvFosCapability *fosCapability, bool isFastrayPath);
  // The passes on a scene context. The first needs the order's statistics
  // when `inOrder` (a scene's capability always is in one); `fos` may be
  // null otherwise.
  OrvErrorPtr runPass1(const OrvSceneContextPtr &context, const OrvImageData &analysisImage, OrvFosCapability *fos,
                       bool inOrder);
  OrvErrorPtr runPass2(const OrvSceneContextPtr &context, OrvFosCapability *fos, bool isFastrayPath);
  std::ostream &print(std::ostream &stream);

  const SbaParams &params() const { return sbaDpi.params; }

  // Not counted: the scene owns this capability, and a counted reference
  // back would keep both alive for ever.
  OrvScene *scene = nullptr;
  std::int16_t *planeBase = nullptr;
  std::int16_t offsets[3] = {};
  std::int16_t planes[6 * kSbaSamples] = {};
  SbaChannelStats channelStats{};
  SbaFrameStats work{};
  SbaSwitches switches{};
  std::int16_t flags = 0;
  SbaExposureRecord exposure{};
  SbaPreferenceRecord preference{};
  std::int16_t frameMinimum[3] = {4095, 4095, 4095};
  std::int32_t spliceHistogramClass = 0;
  OrvPcodeSrcTypeDPI pcodeDpi;
  OrvSfsTableDPI sfsTableDpi;
  OrvSbaDPI sbaDpi;
  bool usedCroppedImage = false;
  double splicePctDetected = 0.0;
  std::int16_t numSplicesCols = 0;
  std::int16_t spliceStartCol = 0;
  std::uint8_t balanceModes = 0;
  std::int32_t peakCount = 0;
  std::int32_t peaks[kMostPeaks] = {};
  std::int32_t colMeanHist[kHistogramBins] = {};
  SbaPcode *pcode = nullptr;
  std::string fosName;

 private:
  // Fills the histogram, the peaks and spliceHistogramClass, then finds
  // the splice columns and the columns the analysis samples.
  void detectSplice(const OrvImageData &image, std::int32_t &firstColumn, std::int32_t &columns);
  void classifyHistogram();
  // The image's samples of the given columns, compacted in its layout:
  // interleaved triples, or three planes one after the other.
  static std::vector<std::int16_t> compacted(const OrvImageData &image, std::int32_t firstColumn,
                                             std::int32_t columns);
  OrvErrorPtr updateFrameMinimum(const OrvSceneContextPtr &context);
  // The order's statistics under fosName, or null.
  OrvFosCapability *findFos();
  // Sba in `mode`; a non-zero code fails with `failure` and the code.
  OrvErrorPtr callSba(std::int32_t mode, const SbaFOSResults *results, const char *function, const char *failure);
  // Sba's single pass without statistics; the order's statistics (when
  // given) then count as derived from the parameter file, and analysed.
  OrvErrorPtr singlePass(OrvFosCapability *fos, const char *function);
  OrvErrorPtr balanceModesFromContext(const OrvSceneContextPtr &context, bool fosValid, bool isFastrayPath);
  void classify(const SbaFOSResults *fosResults);

  bool hasSfsTable = false;
};
