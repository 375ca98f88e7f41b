// The method group of the digital-camera paths: a scene's context read
// into a DcContext, the capability set declared, the analysis image
// checked, the scene analysed, its operands exported and the
// debug-text-tool strings left in the scene context. Static methods only;
// each reports through its first argument and lets no exception out.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCapability.h"
#include "OrvCoreMisc.h"
#include "OrvError.h"
#include "OrvImageData.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"

class OrvColorAdjustCapability;
class OrvDSbaCapability;
class OrvLightingAdjustCapability;
class OrvSbaCapability;
class OrvSharpenAdjustCapability;
class OrvSraCapability;

// What the digital-camera steps read of one scene's context; the caller
// owns it and starts from these values.
struct DcContext {
  bool hasIxInfo = false;
  // "_OrvaneUseSBA_": the scene balance's result replaces the digital
  // scene balance's.
  bool useSba = false;
  // The film's IX information block ("aid"), all zero without one.
  unsigned char ixInfo[OrvCoreMisc::kIxInformationSize] = {};
  // "flashFire": -1 not known, 0 no flash, 1 flash.
  std::int16_t flashFire = -1;
  // "lighting": the lighting-adjustment setting, 0 for none.
  std::int16_t lighting = 0;
};

class DigitalCameraPath {
 public:
  // Fields read before a failure stay written.
  static void getDcContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DcContext *ctx);

  // The standard analysis image into the portfolio, then the capability
  // set: area (when `useArea`), "dsba" and "sba" (when `useBalance`),
  // "color", "sra", "lighting", "sharpenAdjust", "dtt", the noise
  // capabilities (noise table only) and the defect kinds asked for.
  // "color", "lighting" and "dtt" end switched off.
  static void dcDeclare(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance, bool useArea,
                        bool useBlemish, bool useDate, bool useDust, bool useRedeye, bool useScratch);

  // A three-band, 12-bit, 16-bit-packed RIM or ROM image of any layout,
  // with samples; the message of a refusal names the path and its version.
  static void dcVerifyImage(OrvErrorPtr &error, const OrvImageData *image, const std::string &pathName,
                            const std::string &version);

  // The analyses of one scene in their fixed order: noise, balance (digital
  // scene balance, or scene balance), colour buttons, lighting, rendering
  // tables, area, sharpening, defects. The balance passes from step to step
  // as three shifts; a step that changed it makes the rendering tables run
  // again.
  static void dcAnalyze(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance,
                        const std::string &pathName, const std::string &version, bool useArea, bool useBlemish,
                        bool useDate, bool useDust, bool useRedeye, bool useScratch);

  // Appends to `*pack` (a new pack when it is empty): area, noise, the
  // rendering tables or else the colour buttons, the defect kinds. `*pack`
  // is set only on success.
  static void dcExport(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                       bool useBalance, bool useArea, bool useBlemish, bool useDate, bool useDust, bool useRedeye,
                       bool useScratch, bool useNoise);

  // When the "dtt" capability's analysis is on: the outcome of the balance
  // and rendering analyses as a bit mask through the Dtt table's entries for
  // `pathName`, left in the scene context as "debugTextTool1" (the
  // character, 'Z' for an unsupported source) and "debugTextTool4" (four
  // hexadecimal digits), and in the capability's results. A second run
  // replaces the items it left.
  static void dcCreateDebugTextToolStrings(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance,
                                           const std::string &pathName, char debugTextTool1Value);

  // Every sample of the image's buffer through the engine's common clip
  // table, in place: below 0 gives 0, above 4095 gives 4095. False, the
  // image untouched, when there is no table.
  static bool clipToCodeValues(OrvImageData &image);

 private:
  // The capabilities that the analysis and the export look up, each of its
  // class; the balance pair only with `useBalance`.
  struct Capabilities {
    DroskSmartPtr<OrvDSbaCapability> dsba;
    DroskSmartPtr<OrvSbaCapability> sba;
    DroskSmartPtr<OrvColorAdjustCapability> color;
    DroskSmartPtr<OrvSraCapability> sra;
    DroskSmartPtr<OrvLightingAdjustCapability> lighting;
    DroskSmartPtr<OrvSharpenAdjustCapability> sharpenAdjust;
  };
  // A missing key, or one of another class, is code 8 "<Kind> capability
  // not found." under `function`.
  static OrvErrorPtr findCapabilities(const OrvScenePtr &scene, bool useBalance, const char *function,
                                      const char *file, Capabilities &found);
};
