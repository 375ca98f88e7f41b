// The dye-fade restoration facade: installs the files of
// <install>\dataPathItems\dyefade, is declared per scene by the
// colour-positive restoration path, analyses the scene's analysis image and
// exports the "dyefade" pack.
#pragma once

#include <ostream>
#include <string>

#include "OrvDyefadeParams.h"
#include "OrvDyefadeResults.h"
#include "OrvImageData.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvDyefadeCapabilityImpl;

class OrvDyefadeCapability : public OrvSceneCapability {
 public:
  // Every file orvane-dyefade....dpi of the folder, under its key
  // ("dyefade-default" from orvane-dyefade-default.dpi); the first file
  // that does not read stops the scan. No flag: each call scans again, and
  // the paths call it before any facade is made.
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvDyefadeCapability> &capability);

  OrvDyefadeCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvDyefadeCapability() override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr getParams(OrvDyefadeParams &params);
  OrvErrorPtr getResults(OrvDyefadeResults &results);
  // "#Begin OrvDyefadeCapability Version = 01.01", the parameters and the
  // results each followed by an empty line, "#End ..."; "Error!" ends the
  // block early when either cannot be read.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvDyefadeCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvDyefadeCapabilityPtr = DroskSmartPtr<OrvDyefadeCapability>;
