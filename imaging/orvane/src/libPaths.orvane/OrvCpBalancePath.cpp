/*
 * Analyses a slide scene on a working copy: the three-band table first, then the digital balance,
 * the colour step and the rendering adjustment, with debug text written at the end. One array of
 * channel shifts runs through these steps and a Balance record travels beside it, so the rendering
 * step can tell the balance's share from the colour step's. The capabilities must have been
 * declared on the scene before analysis looks them up. Each step returns early on an error, and
 * the shared slide helpers do the opening, closing and export.
 */
#include "OrvCpBalancePath.h"

#include <vector>

#include "Orv3BandLutCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvOrder.h"
#include "OrvScene.h"
#include "cpPathFlow.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathAcquire.h"
#include "pathUtils.h"

namespace orv_cp_balance_path {

const char *const kOrvCpBalancePathFile = "orvane/src/libPaths.orvane/CP-Balance";

// What the balance step leaves for the colour and rendering steps.
struct Balance {
  // Set as soon as the balance is found enabled, before its analysis; while it is false, the other
  // fields keep their zeros.
  bool ran = false;
  std::int16_t shifts[3] = {0, 0, 0};
  double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0;
};

// Channel arithmetic stays in 16 bits, as the shifts are stored.
std::int16_t add16(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }
std::int16_t sub16(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

// Runs the digital balance on the working copy and adds its shifts to the running ones. A disabled
// balance is no error: it leaves both the running shifts and the Balance record untouched.
OrvErrorPtr balanceStep(const OrvScenePtr &scene, const OrvImageData &copy, std::int16_t colorShifts[3],
                        Balance &balance, const PathSite &site) {
  OrvDSbaCapabilityPtr dsba;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dsba", "DSba", site, dsba); status != orvNoError) return status;
  if (!dsba->isAnalysisEnabled) return orvNoError;
  balance.ran = true;
  if (OrvErrorPtr status = dsba->analyze(scene, copy); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  // The balance within the parameter file's neutral range.
  dsba->getConstrainedBalance(balance.neutral, balance.greenMagenta, balance.illuminant);
  if (OrvErrorPtr status = dsba->getShifts(balance.shifts); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  // The sum goes to the running shifts while balance.shifts keeps the balance's own part, which
  // sraStep needs to separate the two again.
  for (int channel = 0; channel < 3; ++channel)
    colorShifts[channel] = add16(colorShifts[channel], balance.shifts[channel]);
  return orvNoError;
}

// Feeds the rendering adjustment with the colour step's shifts and three terms, whose source
// depends on which earlier steps ran and on whether a gamma was set.
OrvErrorPtr sraStep(const OrvScenePtr &scene, const std::int16_t colorShifts[3], bool colorRan,
                    const Balance &balance, const PathSite &site) {
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "SRA", site, sra); status != orvNoError) return status;
  // An earlier step that ran makes a former result stale. The mark is cleared before the enabled
  // test, so a disabled adjustment loses it too.
  if (balance.ran || colorRan) sra->isAnalysisComplete = false;
  if (!sra->isAnalysisEnabled) return orvNoError;
  std::int16_t shifts[3];
  // Takes the balance out again, leaving the colour step's part: if the balance added 30 and the
  // running shift is now 40, 10 remains.
  for (int channel = 0; channel < 3; ++channel) shifts[channel] = sub16(colorShifts[channel], balance.shifts[channel]);
  const bool gammaSet = sra->wasGammaSet();
  // With no balance, no colour step and no gamma there is nothing to pass on, and the adjustment
  // is left as it was.
  if (!balance.ran && !colorRan && !gammaSet) return orvNoError;
  float neutralButton = 0.0f;
  if (OrvErrorPtr status = cpNeutralButton(scene, neutralButton, site); status != orvNoError) return status;
  double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0, grayPoint = 0.0;
  // Skipped when only the balance ran; the terms below then stay the constrained balance values.
  if (colorRan || gammaSet) sra->convertRgbToNeuGmIll(neutral, greenMagenta, illuminant, grayPoint, shifts);
  double terms[3] = {balance.neutral, balance.greenMagenta, balance.illuminant};
  if (colorRan && balance.ran) {
    // With both steps run, the colour part is subtracted from the balance: a balance neutral of
    // 1500 and a converted neutral of 20 give 1480.
    terms[0] = balance.neutral - neutral;
    terms[1] = balance.greenMagenta - greenMagenta;
    terms[2] = balance.illuminant - illuminant;
  } else if (colorRan || gammaSet) {
    // Here the gray point stands in for the balance's neutral, and the other two terms start from
    // zero. A gray point of 1500, neutral 20 and green-magenta 5 give 1480 and -5. A set gamma
    // without a colour step also comes here, even when the balance ran.
    terms[0] = grayPoint - neutral;
    terms[1] = -greenMagenta;
    terms[2] = -illuminant;
  }
  return orvPropagateError(sra->analyze(scene, shifts, terms[0], terms[1], terms[2], neutralButton), site.function,
                           site.file, site.line);
}

OrvErrorPtr createDebugTextToolStrings(const OrvScenePtr &scene, const std::string &pathName) {
  const PathSite site{"createDebugTextToolStrings", kOrvCpBalancePathFile, __LINE__};
  OrvDttCapabilityPtr dtt;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt); status != orvNoError) return status;
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;
  OrvDSbaCapabilityPtr dsba;
  if (OrvErrorPtr status = pathFindCapability(*scene, "dsba", "DSba", site, dsba); status != orvNoError) return status;
  return cpWriteDebugText(
      scene, *dtt, pathName, 'O',
      [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
        cpSraFlags(*sra, flags);
        double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0;
        // These flags use getBalance, not the constrained balance that sraStep works with.
        if (OrvErrorPtr status = dsba->getBalance(neutral, greenMagenta, illuminant); status != orvNoError)
          return orvPropagateError(status, site.function, site.file, site.line);
        flags.push_back({"DSBA_ON", dsba->isAnalysisEnabled});
        // The limits themselves do not count: 1400 and 1600 set neither flag, 1350 sets both this
        // one and the low one, and 1650 sets only this one.
        flags.push_back({"DSBA_NEU_SIG", neutral < 1400.0 || neutral > 1600.0});
        flags.push_back({"DSBA_NEU_SIG_LOW", neutral < 1400.0});
        return orvNoError;
      },
      site);
}

}  // namespace orv_cp_balance_path

using orv_cp_balance_path::kOrvCpBalancePathFile;

OrvCpBalancePath::~OrvCpBalancePath() = default;

OrvErrorPtr OrvCpBalancePath::declare(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpBalancePath::declare";
  return orvGuard({function, kOrvCpBalancePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpBalancePathFile, __LINE__};
    return cpDeclareScene(
        scene,
        [&] {
          // The table is acquired first, and a failure there leaves the balance unacquired. Both
          // keys must match the ones used by analysis and export.
          OrvErrorPtr status = pathAcquire<Orv3BandLutCapability>(scene, kCpThreeBandLutKey, true, site);
          if (status != orvNoError) return status;
          return pathAcquire<OrvDSbaCapability>(scene, "dsba", true, site);
        },
        site);
  });
}

OrvErrorPtr OrvCpBalancePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpBalancePath::analyzeOrder", kOrvCpBalancePathFile, __LINE__}, true);
}

OrvErrorPtr OrvCpBalancePath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpBalancePath::analyzeScene";
  return orvGuard({function, kOrvCpBalancePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpBalancePathFile, __LINE__};
    bool large = false;
    CpWorkingCopy copy;
    // When `large` stays false, the method ends here with the status as it is, and none of the
    // steps below run.
    if (OrvErrorPtr status = cpBeginAnalysis(*this, scene, copy, large, site); status != orvNoError || !large)
      return status;
    // The table step gets the same copy that the balance then analyses, so it has to come first.
    if (OrvErrorPtr status = cpThreeBandLutStep(scene, copy.data, site); status != orvNoError) return status;
    // The shifts start at zero for each scene; balance and colour work on this one array in turn,
    // and sraStep only reads it.
    std::int16_t shifts[3] = {0, 0, 0};
    orv_cp_balance_path::Balance balance;
    if (OrvErrorPtr status = orv_cp_balance_path::balanceStep(scene, copy.data, shifts, balance, site);
        status != orvNoError)
      return status;
    bool colorRan = false;
    if (OrvErrorPtr status = cpColorStep(scene, shifts, colorRan, site); status != orvNoError) return status;
    if (OrvErrorPtr status = orv_cp_balance_path::sraStep(scene, shifts, colorRan, balance, site);
        status != orvNoError)
      return status;
    // The debug text goes in as a callback, so cpFinishAnalysis decides when it is written.
    return cpFinishAnalysis(
        scene, copy, [&] { return orv_cp_balance_path::createDebugTextToolStrings(scene, getName()); }, site);
  });
}

OrvErrorPtr OrvCpBalancePath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvCpBalancePath::exportParameterPack";
  return orvGuard({function, kOrvCpBalancePathFile, __LINE__}, [&]() -> OrvErrorPtr {
    const PathSite site{function, kOrvCpBalancePathFile, __LINE__};
    // The balance key goes along with the table key, so export covers both capabilities this path
    // adds in declare.
    return cpExportScene(scene, kCpThreeBandLutKey, "3BandLut", "dsba",
                         {"Exception occurred!", "Exception occurred! Unable to create parameter pack."}, site);
  });
}

std::list<std::string> OrvCpBalancePath::getCapabilityNames() {
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area", "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch"};
}

std::string OrvCpBalancePath::getName() { return "CP-Balance"; }

// Exclusions are not read: the slide paths exclude nothing. The balance
// class sets itself up when its first capability is made.
OrvErrorPtr OrvCpBalancePath::initialize(const std::string &, const std::list<std::string> &,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCpBalancePath::initialize", kOrvCpBalancePathFile, __LINE__};
  return orvGuard(site, [&] { return cpInitializeClasses(registry, false, site); });
}

OrvErrorPtr OrvCpBalancePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  // The context is not read, so nothing in a scene can influence the answer.
  return orvMatchNothing(matched, score);
}

void OrvCpBalancePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // The balance teardown is registered here even though initialize does not set that class up,
  // because the class is set up on first use.
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvDSbaTeardown});
}

OrvErrorPtr OrvCpBalancePath::verifyImage(const OrvImageData &image) {
  return verifyColorPositiveImage(image, {"OrvCpBalancePath::verifyImage", kOrvCpBalancePathFile, __LINE__});
}
