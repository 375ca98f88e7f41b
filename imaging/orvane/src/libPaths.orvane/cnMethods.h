// The steps the colour-negative paths share: a scene's working record
// filled from its context, the capabilities declared, the order's balance,
// automatic and manual tone, the Dei value and the smaller analysis and
// export steps. No state of their own: the path owns one CnContext per
// scene. Each step stops at its first failure and adds its own name and
// source position; what it changed before stays changed.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "OrvCapability.h"
#include "OrvCoreMisc.h"
#include "OrvDecisionNode.h"
#include "OrvDeiMetricData.h"
#include "OrvError.h"
#include "OrvFugcCapability.h"
#include "OrvImageData.h"
#include "OrvOrder.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "OrvToneHelperResults.h"
#include "orvVerifyImageFormat.h"

class OrvContrastAdjustParams;
struct OrvContrastAdjustResults;
class OrvSbaCapability;
class OrvSCPLutCapability;

// The scene's balance switches and results.
struct CnBalance {
  bool useFlesh = false;
  bool fleshOption = false;
  bool usePan = false;
  bool useFilmLut = false;
  bool useScpLut = false;
  bool applyShiftLuts = false;
  // Red, green, blue: 1550 minus a shift is where the scene's grey lands.
  std::int16_t shifts[3] = {0, 0, 0};
  float exposureLevel = 0.0f;
  bool panDetected = false;
  float fleshValue = 1.0f;
  std::int16_t fleshShift = 0;
  std::int16_t sbaExposureValue = 0;
  bool sbaFlag = true;
};

// One scene's working record.
struct CnContext {
  DroskSmartPtr<OrvScene> scene;
  OrvImageData analysisImage{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  bool useAdaptSharp = false;
  bool useFugc = false;
  std::int32_t sourceType = 0;
  // Held, so that the area analysis the path hands it to finds it alive.
  DroskSmartPtr<OrvFugcCapability> fugcCapability;
  std::int16_t productCode = -1;
  std::int16_t genCode = -1;
  std::int32_t filmIso = -1;
  std::int16_t dmin[3] = {0, 0, 0};
  std::int32_t userContrast = 0;
  std::int32_t fugcMode = 0;
  bool applyFugcAnalysis = true;
  bool hasIxInfo = false;
  std::uint8_t ixInfo[OrvCoreMisc::kIxInformationSize] = {};
  std::int16_t flashFire = -1;
  std::int32_t toneStrategy = 2;
  std::int32_t toneAggrSetting = 50;
  bool toneRecalculateLut = true;
  bool toneLimitLut = true;
  bool fugcAnalyzed = false;
  CnBalance balance;
  // The tone table the tone analyses hand to the tone exports; it lies in
  // the data of `toneLutOwner`, which is held as long as it is pointed at.
  const std::int16_t *toneLut = nullptr;
  OrvCapabilityPtr toneLutOwner;
  std::int32_t contrastAggressiveness = ORV_LOW_TONE_AGGRESSIVENESS;

  // Points toneLut at a table of `owner` (null: no table).
  void setToneLut(const std::int16_t *table, const OrvCapabilityPtr &owner) {
    toneLut = table;
    toneLutOwner = table != nullptr ? owner : OrvCapabilityPtr();
  }
};

// What the area analysis is told of a scene.
struct CnAreaInfo {
  std::int32_t flashState = -1;
  bool sbaFlag = true;
  float fleshValue = 1.0f;
  float exposureLevel = 0.0f;
  std::int16_t fleshShift = 0;
  std::int16_t sbaExposureValue = 0;
};

class ColorNegativePath {
 public:
  ColorNegativePath() = delete;

  // Context and declarations.
  static void getCnContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx);
  static void fillAreaInfo(CnAreaInfo *info, const CnContext *ctx);
  static void declareAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareAttributes(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareDei(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareDtt(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx);
  static void declareManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void declareSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx);

  // The order's balance.
  static void analyzePreBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                CnBalance *balance);
  static void analyzeScpLutBalance(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order, CnContext *ctx);
  static void analyzeBalanceOrder(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order, std::vector<CnContext> *contexts,
                                  bool afterScpLut, bool pass2Switch);
  static void setShifts(OrvErrorPtr &error, OrvSbaCapability *firstSba, OrvSbaCapability *secondSba,
                        OrvSCPLutCapability *scpLut, std::int16_t shifts[3]);
  static void analyzePostBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnBalance *balance,
                                 OrvImageData *image, std::int32_t sourceType);
  // Combines the balance points of the first pass (A), of the SCP table
  // (L = A through the table) and of the pass after it (B) into shifts:
  // the neutral axis from the source `ntdChoice` names, the colour axes from
  // the one `ctdChoice` names (0 A, 1 L, 2 B). `scpLut` may be null when
  // neither choice is 1. False, `shifts` untouched, for another choice.
  static bool combineShifts(const std::int16_t a[3], const std::int16_t b[3], const std::int16_t *scpLut,
                            std::int32_t bins, std::int16_t ntdChoice, std::int16_t ctdChoice, std::int16_t shifts[3]);

  // The area capability's analysis image brought to the scene's balance.
  static void balanceAreaImage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool applyFugc,
                               const CnBalance *balance);

  // The area image's one table of three 4096-entry bands: the film table
  // (or the identity), then the scanner table, then the shifts, each later
  // stage indexed by the value the earlier ones made; null tables are left
  // out. False, with `table` untouched, when the shifted tables cannot be
  // made.
  static bool composeAreaTable(const std::int16_t *film, const std::int16_t *scp, const std::int16_t shifts[3],
                               std::vector<std::int16_t> &table);
  // Each entry of the three-band table taken through `through` (three bands
  // of 4096), band by band.
  static void foldAreaTable(std::vector<std::int16_t> &table, const std::int16_t *through);

  // Tone.
  static void analyzeAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image, CnContext *ctx);
  static void analyzeManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx);
  static void exportManualTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                               DroskSmartPtr<OrvParameterPack> *pack);
  // Whether the contrast analysis moved a slope off its starting value; a
  // slope that compares unordered has moved.
  static bool contrastSlopesChanged(const OrvContrastAdjustParams &params, const OrvContrastAdjustResults &results);
  static void resolveContrastAggressiveNess(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx);
  static void exportsAggressiveToneScale(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                                         bool *aggressive);
  static void exportAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx,
                             DroskSmartPtr<OrvParameterPack> *pack);

  // The Dei value.
  static void analyzeSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx);
  static void CalcDei(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnContext *ctx);
  // Walks the tree from node 0 over the metrics: true with the terminal
  // node's number when it is reached and its value is above 0; false
  // with -1 for a tree that leaves its nodes or does not end.
  // The weighted Dei sum as its 16-bit result: held to the 16-bit range,
  // then truncated toward zero (not a number gives 0).
  static std::int16_t deiResultOf(float sum);
  static bool walkDeiTree(const std::vector<OrvDecisionNode> &nodes, const OrvDeiMetricData &metrics,
                          std::int32_t *terminalNode, bool *decision);

  // Order, attribute, falloff and Fugc steps.
  static void analyzeAneOrder(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order);
  static void analyzeAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);
  static void analyzeAttributes(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                CnContext *ctx);
  static void analyzeFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image, CnContext *ctx);
  static void analyzeFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image, CnContext *ctx);
  static void exportAsea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack);
  static void exportFalloff(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack);
  static void exportFugc(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx,
                         DroskSmartPtr<OrvParameterPack> *pack);
  static void exportSharpening(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnContext *ctx,
                               DroskSmartPtr<OrvParameterPack> *pack);
  // The analysis images the colour-negative paths accept: "PDen12", 16-bit
  // words holding 12 bits, with samples; the refusal names the family.
  static constexpr OrvAcceptedImageFormat kImageFormat{1u << ORV_PD12, ORV_SINGLE_16, 12, true, true};
  static constexpr const char *kImageRefusal = "is not supported by the color negative path.";
  static void verifyImage(OrvErrorPtr &error, const OrvImageData *image);
};
