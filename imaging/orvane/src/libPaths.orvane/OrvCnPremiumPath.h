// The "CN-Premium" path: besides the roll's balance (film and scanner
// tables, flesh, pan detection, colour shifts) it runs flare correction,
// the Shasta tone scale with its triage (tone helper, contrast), lens
// falloff, Fugc, noise estimation over the roll ("ane", "aneOrder"),
// pyramid noise reduction and sharpening. Reached only by binding an order
// to its name.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "CnContextList.h"
#include "OrvColorNegativePath.h"
#include "cnRollAnalysis.h"
#include "cnStepRunner.h"

class OrvCnPremiumPath : public OrvColorNegativePath {
 public:
  // `runner` runs every step and must outlive the path.
  explicit OrvCnPremiumPath(CnStepRunner &runner = cnLibraryStepRunner());
  ~OrvCnPremiumPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  // Against the order's stored statistics unless the scene's
  // "_OrvaneAnalyzeSceneNoOrderWide_" is false; then against its recomputed
  // roll.
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;

 private:
  // Both passes, bound to this path.
  CnPasses passes();
  OrvErrorPtr CnPremium_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list);
  // From balance to tone: corrections after the balance, Fugc, area,
  // attributes, noise, falloff, the black point with its noise margin,
  // flare, Shasta with its triage, the second colour balance, sharpening
  // and the defects.
  OrvErrorPtr CnPremium_analyzeSceneSpecific(CnContext &record);
  OrvErrorPtr analyzeSceneNoOrderWide(const DroskSmartPtr<OrvScene> &scene);

  CnStepRunner &runner;
};

// The black point of one channel with its noise margin, as the premium
// scene pass computes it. `noise` has `entries` values per channel and
// `channels` channels (a channel it lacks takes its last one); the index
// is held to the table. Results are clipped to 0..4095.
struct CnPremiumBlack {
  std::int16_t black[3];
  std::int16_t noisyBlack[3];
};
CnPremiumBlack cnPremiumBlackPoint(const std::int16_t dmin[3], const std::int16_t shifts[3], const float *noise,
                                   std::int32_t entries, std::int32_t channels, double sigmaMultiple,
                                   std::int32_t metricGray, std::int32_t paramsBlack);
