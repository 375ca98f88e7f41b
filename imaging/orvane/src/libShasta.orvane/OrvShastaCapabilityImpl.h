// The Shasta tone scale of one scene. From two small analysis images of the
// frame and the scene's grey, black, noisy black and white it places the
// tone anchors, builds the tone and black-noise tables (through the Shasta
// engine), lowers the grey of low-contrast scenes, and later builds the
// secondary tables; `exportPack` hands the state on as the "shasta"
// operand. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DebugHandler.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneContext.h"
#include "OrvShastaParams.h"
#include "OrvShastaResults.h"

class OrvShastaDpi;

class OrvShastaCapabilityImpl : public OrvObject {
 public:
  using Params = OrvShastaParams;
  using Results = OrvShastaResults;

  // A copy of `params`, or the defaults; the scene and the name are not
  // used.
  OrvShastaCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvShastaParams *params);
  ~OrvShastaCapabilityImpl() override;

  // Installs "<install>\dataPathItems\shasta" (8 "Can't find install
  // directory!" without an install path), or the given folder, with
  // "shasta.map" and the key prefix "shasta".
  static OrvErrorPtr initialize();
  static OrvErrorPtr initialize(const std::string &folder);
  // The parameters of the file the Shasta mapping selects for the context.
  static OrvErrorPtr selectParams(const OrvSceneContextPtr &context, OrvShastaParams &params);

  // The scene's parameter file, its debug output, both images converted to
  // luminance and chroma, the engine's analysis, the low-contrast shift
  // and the tone table. Keeps the histograms and the black-noise table only
  // with `keepIntermediate` (which also runs the secondary tables for the
  // debug output alone). A failing step leaves what the earlier ones did.
  OrvErrorPtr analyze(OrvScenePtr scene, bool keepIntermediate, const OrvImageData *blockAverage,
                      const OrvImageData *sampled, std::int32_t neutralBalance, std::int32_t black,
                      std::int32_t noisyBlack, std::int32_t white, std::int32_t fleshValue);
  OrvErrorPtr generateOtherLuts(OrvScenePtr scene);
  // The tone table's low 16 bits; a new tone table sign-extended.
  OrvErrorPtr getToneLut(std::vector<std::int16_t> &lut) const;
  OrvErrorPtr setToneLut(const std::vector<std::int16_t> &lut);
  OrvErrorPtr getApplyFlags(bool &filterOn, bool &astOn, bool &ataOn) const;
  OrvErrorPtr setApplyFlags(bool filterOn, bool astOn, bool ataOn);
  OrvErrorPtr getParams(OrvShastaParams &out) const;
  OrvErrorPtr getResults(OrvShastaResults &out) const;
  // A new pack "shasta" with one operand of the records and the debug
  // handler's folder, name and level (empty and 0 without one).
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  // "OrvShastaCapabilityImpl:", the key selector's rules, the records.
  std::ostream &print(std::ostream &stream) const;

  // The shift of the grey for a low-contrast scene and its four weights,
  // from avgHistogram, avgCumExtHighlightPt, whiteSat and `fleshValue`.
  void computeLowContrastShift(std::int32_t fleshValue);
  // A clone of the engine's debug handler prototype when the file's debug
  // switch is on, writing under "<folder>\<order>\<scene>" with `name`;
  // none otherwise, and none for a folder outside the debug root (said as
  // a warning).
  OrvErrorPtr enableDebugHandler(OrvShastaDpi &dpi, OrvScenePtr scene, const char *name);

  OrvShastaParams params;
  OrvShastaResults results;
  std::unique_ptr<DebugHandler> debugHandler;
};
