// The noise-table facade: installs the noise tables of the parameter
// folder, is declared per scene (the paths call it "noiseTable"), and
// answers the shared table that fits a scene's context.
#pragma once

#include <ostream>
#include <string>

#include "OrvNoiseTable.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvNoiseTableCapability : public OrvSceneCapability {
 public:
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; lookup and registration errors come back in braces under
  // this facade's name.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvNoiseTableCapability> &capability);
  static OrvErrorPtr getNoiseTable(const OrvSceneContextPtr &context, OrvNoiseTablePtr &table);

  OrvNoiseTableCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvNoiseTableCapability() override;

  // "#Begin OrvNoiseTableCapability Version = 03.60", the implementation's
  // dump, "#End OrvNoiseTableCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  // Nothing to export.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
};

using OrvNoiseTableCapabilityPtr = DroskSmartPtr<OrvNoiseTableCapability>;
