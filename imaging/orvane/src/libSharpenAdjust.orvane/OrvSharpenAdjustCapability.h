// The sharpen-adjust facade: installs the files of
// <install>\dataPathItems\sharpenAdjust once per process, is declared per
// scene by the paths, and works out the scene's sharpening adjustment from
// the values the path hands it. It exports nothing.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "OrvSharpenAdjustParams.h"
#include "OrvSharpenAdjustResults.h"

class OrvSharpenAdjustCapabilityImpl;

class OrvSharpenAdjustCapability : public OrvSceneCapability {
 public:
  // Every file orvane-sharpenAdjust....dpi of the folder, under its key
  // ("sharpenAdjust-default" from orvane-sharpenAdjust-default.dpi); the
  // first file that does not read stops the scan.
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvSharpenAdjustCapability> &capability);

  // Installs the folder first when no facade has done so yet.
  OrvSharpenAdjustCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvSharpenAdjustCapability() override;

  // The values go to the implementation unchanged (the colour-positive
  // paths pass the exposure level, 100 and four zeros); sets the analysed
  // flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, float level, std::int32_t iso, float contrastValue, float noiseValue,
                      float sharpeningValue, float fleshValue);
  // Nothing to export: "no error", the caller's pack untouched.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr getParams(OrvSharpenAdjustParams &params);
  OrvErrorPtr getResults(float &sharpenAdjust);
  // "#Begin OrvSharpenAdjustCapability Version = 03.01", the parameter set
  // and the result each followed by an empty line, "#End ..."; "Error!"
  // ends the block early when either cannot be read.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

  static OrvInitializedFlag initialized;

 private:
  OrvSharpenAdjustCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvSharpenAdjustCapabilityPtr = DroskSmartPtr<OrvSharpenAdjustCapability>;
