/*
 * Runs the fullest of the colour-negative step lists, with film, scanner and flesh tables, noise
 * estimation, flare, Shasta tone and adaptive sharpening. Declare sets up capabilities on the
 * scene and one on its order, analysis works roll-wide or on a single scene, and
 * exportParameterPack looks the capabilities up again by name and appends the packs whose export
 * switches are on. The instance names used in declare and export must therefore agree. Steps go
 * through CnPathSteps and the injected runner, and their outcome is returned by result().
 */
#include "OrvCnPremiumPath.h"

#include "OrvAdaptSharpCapability.h"
#include "OrvAneCapability.h"
#include "OrvAneOrderCapability.h"
#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDustCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFlareCapability.h"
#include "OrvFleshCapability.h"
#include "OrvFugcCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPanDetectCapability.h"
#include "OrvPnrCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "OrvScratchCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvShastaCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnAnalyzeSceneNoOrderWide.h"
#include "cnPathSteps.h"
#include "cnRollAnalysis.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathAcquire.h"
#include "pathFindCapability.h"
#include "shastaMethods.h"

namespace orv_cn_premium_path {

const char *const kOrvCnPremiumPathFile = "orvane/src/libPaths.orvane/CN-Premium";

// Ten of the eleven flags are on, with fastray the exception. They are matched by position, so a
// flag added to CnRollPlan in the middle would shift the meaning of those after it.
const CnRollPlan kRollPlan{"OrvCnPremiumPath::CnPremium_analyzeOrderWide",
                           kOrvCnPremiumPathFile,
                           /*runsAneOrder*/ true,
                           /*premiumCopy*/ true,
                           /*clipsCopy*/ true,
                           /*sharpeningAndFugc*/ true,
                           /*flesh*/ true,
                           /*pan*/ true,
                           /*filmLut*/ true,
                           /*scpLut*/ true,
                           /*color*/ true,
                           /*fastray*/ false,
                           /*scpLutBalance*/ true};

// The analysis image's longer side without "_OrvaneAnalysisImageSize_".
constexpr std::int16_t kDefaultAnalysisImageSize = 376;

// "_OrvaneAnalysisImageSize_", 2 bytes.
OrvErrorPtr readAnalysisImageSize(const DroskSmartPtr<OrvScene> &scene, std::int16_t &size) {
  // Set before anything can fail or return early, so the caller has a size on every way out.
  size = kDefaultAnalysisImageSize;
  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) return status;
  // A scene without a context is no error; the default of 376 stands.
  if (!context) return orvNoError;
  std::int16_t stored = 0;
  // The call to find gets the address of this pointer and may change it. It starts at stored, and
  // the size given is that of the 16-bit value, so the type of stored and the entry's two bytes
  // must stay the same.
  void *buffer = &stored;
  if (OrvErrorPtr status = context->find("_OrvaneAnalysisImageSize_", &buffer, sizeof stored, true);
      status != orvNoError)
    return status;
  // A null pointer after the call means there is no value to take. With 512 stored the size
  // becomes 512; with no entry it stays at 376.
  if (buffer != nullptr) size = stored;
  return orvNoError;
}

}  // namespace orv_cn_premium_path

using orv_cn_premium_path::kOrvCnPremiumPathFile;

OrvCnPremiumPath::OrvCnPremiumPath(CnStepRunner &runner) : runner(runner) {}

OrvCnPremiumPath::~OrvCnPremiumPath() = default;

// Some capabilities have grouped declare methods in CnPathSteps; the others are acquired one by
// one in steps labelled with their names. Scenes must belong to an order, since "aneOrder" is kept
// there.
OrvErrorPtr OrvCnPremiumPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnPremiumPath::declare", kOrvCnPremiumPathFile, __LINE__};
  // pathAcquire takes its place of call as a PathSite, so function and file are copied from the
  // guard site and the line is taken anew.
  const PathSite acquireSite{site.function, site.file, __LINE__};
  return orvGuard(site, [&] {
    // Export builds its record with the same call, so the two phases start from the same balance
    // switches.
    const CnContext record = cnFullRecord(false);
    CnPathSteps steps(runner, scene);
    // Given a value here as well, so that a runner which does not call the lambda below still
    // leaves a defined size.
    std::int16_t size = orv_cn_premium_path::kDefaultAnalysisImageSize;
    steps.step({"readAnalysisImageSize", ""}, [&] { return orv_cn_premium_path::readAnalysisImageSize(scene, size); });
    // Left out after a failed read; otherwise the image would be put in at 376 although the size
    // asked for is unknown.
    if (!steps.failed()) steps.putAnalysisImageInPortfolio(size);
    steps.declareBalance(record);
    steps.declareArea();
    steps.declareAttributes();
    steps.declareNoise(kPnrNoiseReduction);
    // The flag after the name switches the capability on. It is true for "ane", "flare", "shasta"
    // and "toneHelper" and false for the two steps labelled "off".
    steps.step({"acquire", "ane"}, [&] { return pathAcquire<OrvAneCapability>(scene, "ane", true, acquireSite); });
    steps.step({"acquire", "aneOrder"}, [&]() -> OrvErrorPtr {
      OrvOrder *owner = scene->getOwningOrder();
      // Ends the step with code 1, even for a scene that would later be analysed without the
      // roll-wide pass, because the capability has no other owner.
      if (owner == nullptr) return OrvError::create(1, site.function, "Scene has no order.", site.file, __LINE__);
      DroskSmartPtr<OrvAneOrderCapability> aneOrder;
      if (OrvErrorPtr status = OrvAneOrderCapability::acquire(OrvOrderPtr(owner), "aneOrder", aneOrder);
          status != orvNoError)
        return orvPropagateError(status, site.function, site.file, __LINE__);
      // OrvAneOrderCapability::acquire takes no on/off flag, unlike pathAcquire, so both switches
      // are set by hand. Each scene of the order sets them to the same values, so declaring
      // several scenes does no harm.
      aneOrder->isAnalysisEnabled = true;
      aneOrder->isExportEnabled = true;
      return orvNoError;
    });
    steps.declareFalloff();
    steps.declareFugc(record);
    steps.step({"acquire", "flare"},
               [&] { return pathAcquire<OrvFlareCapability>(scene, "flare", true, acquireSite); });
    steps.step({"acquire", "shasta"},
               [&] { return pathAcquire<OrvShastaCapability>(scene, "shasta", true, acquireSite); });
    steps.step({"acquire", "toneHelper"},
               [&] { return pathAcquire<OrvToneHelperCapability>(scene, "toneHelper", true, acquireSite); });
    // Acquired although it is off, because exportParameterPack looks "contrast" up and reads its
    // export switch, which can ask for Shasta's pack.
    steps.step({"acquire", "contrast off"},
               [&] { return pathAcquire<OrvContrastAdjustCapability>(scene, "contrast", false, acquireSite); });
    // A second OrvColorAdjustCapability under its own name. It starts off, but has to exist for
    // the look-up in export; its pack is written just when its export switch has been turned on
    // since.
    steps.step({"acquire", "manualBalanceTwo off"},
               [&] { return pathAcquire<OrvColorAdjustCapability>(scene, "manualBalanceTwo", false, acquireSite); });
    steps.declareSharpening(record);
    steps.declareDefects();
    steps.collectData();
    return steps.result(site);
  });
}

OrvErrorPtr OrvCnPremiumPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return cnAnalyzeOrder({"OrvCnPremiumPath::analyzeOrder", kOrvCnPremiumPathFile, __LINE__}, order, passes());
}

// Hands over two ways to analyse the scene, alone or through both passes, and leaves the choice to
// cnAnalyzeSceneByKey. The lambda refers to the local scene, so it is valid for the length of this
// call.
OrvErrorPtr OrvCnPremiumPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  return cnAnalyzeSceneByKey(
      {"OrvCnPremiumPath::analyzeScene", kOrvCnPremiumPathFile, __LINE__}, scene,
      [&] { return analyzeSceneNoOrderWide(scene); }, passes());
}

// Passes on the scene-specific half of the pair alone, so the roll-wide pass bound to this path is
// not used. The third value of the braces is a flag here, not a line number as in the guard sites.
OrvErrorPtr OrvCnPremiumPath::analyzeSceneNoOrderWide(const DroskSmartPtr<OrvScene> &scene) {
  return cnAnalyzeSceneNoOrderWide({"OrvCnPremiumPath::analyzeSceneNoOrderWide", kOrvCnPremiumPathFile, true}, runner,
                                   scene, passes().sceneSpecific);
}

CnPasses OrvCnPremiumPath::passes() {
  return cnPassesOf(*this, &OrvCnPremiumPath::CnPremium_analyzeOrderWide,
                    &OrvCnPremiumPath::CnPremium_analyzeSceneSpecific);
}

OrvErrorPtr OrvCnPremiumPath::CnPremium_analyzeOrderWide(const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  return cnAnalyzeOrderWide(orv_cn_premium_path::kRollPlan, *this, runner, order, list);
}

// Adds to the grouped export steps four capabilities that are looked up by hand, as their export
// switches decide which packs are appended. The look-up comes before the pack is opened, and the
// switches are read after the noise, balance, Fugc, area and falloff exports.
OrvErrorPtr OrvCnPremiumPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvCnPremiumPath::exportParameterPack", kOrvCnPremiumPathFile, __LINE__};
  const PathSite lookUp{site.function, site.file, __LINE__};
  return orvGuard(site, [&] {
    CnPathSteps steps(runner, scene);
    if (!steps.checkAnalysisImage()) return steps.storeEmptyPack(site);
    // Declared outside the step so that the lambda can fill them and the code after it can read
    // them; they start out empty.
    DroskSmartPtr<OrvFlareCapability> flare;
    DroskSmartPtr<OrvShastaCapability> shasta;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvColorAdjustCapability> manualBalanceTwo;
    // The four look-ups form one step, and the first error skips the rest and becomes the step's
    // result. If "shasta" fails, flare is already set while contrast and manualBalanceTwo stay
    // empty.
    steps.step({"findCapabilities", ""}, [&] {
      OrvErrorPtr status = pathFindCapability(*scene, "flare", "Flare", lookUp, flare);
      if (status == orvNoError) status = pathFindCapability(*scene, "shasta", "Shasta", lookUp, shasta);
      if (status == orvNoError) status = pathFindCapability(*scene, "contrast", "ContrastAdjust", lookUp, contrast);
      if (status == orvNoError)
        status = pathFindCapability(*scene, "manualBalanceTwo", "ColorAdjust", lookUp, manualBalanceTwo);
      return status;
    });
    CnContext record = cnFullRecord(false);
    steps.getCnContext(record);
    steps.initParamPack();
    steps.exportNoise();
    steps.exportBalance(record);
    steps.exportFugc(record);
    steps.exportArea(record);
    steps.exportFalloff();
    // Leaves before the looked-up pointers are read. As setParameterPack is not reached, a pack
    // that is only partly filled is not handed over from here.
    if (steps.failed()) return steps.result(site);
    // (A capability can only be missing here when a test's runner stood in
    // for the look-up.)
    if (flare && flare->isExportEnabled) steps.appendPack("flare", flare);
    // The contrast capability has no pack of its own: its export switch
    // asks for Shasta's.
    if ((shasta && shasta->isExportEnabled) || (contrast && contrast->isExportEnabled))
      steps.appendPack("shasta", shasta);
    // Tests the pointer before the switch, as the pointer may be empty.
    if (manualBalanceTwo && manualBalanceTwo->isExportEnabled) {
      steps.appendPack("manualBalanceTwo", manualBalanceTwo);
      // Must directly follow its appendPack, because it renames whichever pack was added last.
      // Without it the pack would keep the label "color", the name of the path's other colour
      // adjustment, and the two could not be told apart by label.
      steps.changeLastLabel("color", "manualBalanceTwo");
    }
    steps.exportSharpening(record);
    steps.exportDefects();
    // Comes last, after the sharpening and defect packs have been added.
    steps.setParameterPack();
    return steps.result(site);
  });
}

// Instance names, twenty-eight in all, against twenty-six classes in initialize. For instance,
// "manualBalanceTwo" has no class of its own but is acquired as an OrvColorAdjustCapability. A
// name changed here must be changed in declare and export too.
std::list<std::string> OrvCnPremiumPath::getCapabilityNames() {
  return {"color",
          "filmLut",
          "flesh",
          "pan",
          "fos",
          "scpLut",
          "afterSCPLutSba",
          "area",
          "orderOrientation",
          "noiseTable",
          "pnr",
          "nra",
          "ane",
          "aneOrder",
          "falloff",
          "fugc",
          "flare",
          "shasta",
          "toneHelper",
          "contrast",
          "manualBalanceTwo",
          "sharpenAdjust",
          "adaptSharp",
          "blemish",
          "date",
          "dust",
          "scratch",
          "redeye"};
}

std::string OrvCnPremiumPath::getName() { return "CN-Premium"; }

OrvErrorPtr OrvCnPremiumPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvCnPremiumPath::initialize", kOrvCnPremiumPathFile, __LINE__};
  return orvGuard(site, [&] {
    // Refusal comes before any class is initialised, so the registry is as the caller left it.
    if (OrvErrorPtr refused = refuseExclusions(excludedNames, site); refused != orvNoError) return refused;
    // A class shared by two instances is listed once: OrvColorAdjustCapability serves both "color"
    // and "manualBalanceTwo".
    return orvInitializeCapabilityClasses(
        registry,
        {{"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
         {"OrvFilmLutCapability", &OrvFilmLutCapability::initialize},
         {"OrvFleshCapability", &OrvFleshCapability::initialize},
         {"OrvPanDetectCapability", &OrvPanDetectCapability::initialize},
         {"OrvSbaCapability", &OrvSbaCapability::initialize},
         {"OrvSCPLutCapability", &OrvSCPLutCapability::initialize},
         {"OrvAreaCapability", &OrvAreaCapability::initialize},
         {"OrvOrderOrientationCapability", &OrvOrderOrientationCapability::initialize},
         {"OrvNraCapability", &OrvNraCapability::initialize},
         {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
         {"OrvPnrCapability", &OrvPnrCapability::initialize},
         {"OrvAneCapability", &OrvAneCapability::initialize},
         // Without parameter files: only its name is recorded.
         {"OrvAneOrderCapability", []() -> OrvErrorPtr { return orvNoError; }},
         {"OrvFalloffCapability", &OrvFalloffCapability::initialize},
         {"OrvFugcCapability", &OrvFugcCapability::initialize},
         {"OrvFlareCapability", &OrvFlareCapability::initialize},
         {"OrvShastaCapability", &OrvShastaCapability::initialize},
         {"OrvToneHelperCapability", &OrvToneHelperCapability::initialize},
         {"OrvContrastAdjustCapability", &OrvContrastAdjustCapability::initialize},
         {"OrvSharpenAdjustCapability", &OrvSharpenAdjustCapability::initialize},
         {"OrvAdaptSharpCapability", &OrvAdaptSharpCapability::initialize},
         {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
         {"OrvDateCapability", &OrvDateCapability::initialize},
         {"OrvDustCapability", &OrvDustCapability::initialize},
         {"OrvScratchCapability", &OrvScratchCapability::initialize},
         {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize}},
        site);
  });
}

// Unlike CN-Fastray and CN-Optical, this path does read the scene context, comparing it with the
// two lists given below. Both matched and score are answers written for the caller. The matcher
// gets site.line, so it reports the same place as the guard around it.
OrvErrorPtr OrvCnPremiumPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvCnPremiumPath::match", kOrvCnPremiumPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {1, 2, 9, 11}, {ORV_PD12},
                                {0, false, site.function, site.file, site.line}, matched, score);
  });
}

// Tears down four of the classes set up in initialize: Area, Flesh, FilmLut and SCPLut. A class
// added there that has a teardown of its own needs an entry here as well, or it would not be ended
// through this path.
void OrvCnPremiumPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvFleshTeardown, orvFilmLutTeardown, orvSCPLutTeardown});
}

// The rules for an acceptable image are those of verifyColorNegativeImage, as in the CN-Fastray
// and CN-Optical paths; a change to them there reaches all three.
OrvErrorPtr OrvCnPremiumPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnPremiumPath::verifyImage", kOrvCnPremiumPathFile, __LINE__});
}
