// The facade of a scene's debug-text table ("dtt"): installs the
// dtt-srcType-* files, is acquired per scene, hands out the table and keeps
// the debug code the paths worked out. It analyses and exports nothing.
#pragma once

#include <ostream>
#include <string>

#include "OrvDttCapabilityImpl.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvDttCapability : public OrvSceneCapability {
 public:
  // Every file of <install>\dataPathItems\dtt whose name begins with
  // "dtt", under its name. No flag: the paths call it when initialised.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvDttCapability> &capability);

  OrvDttCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvDttCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  // No operands: "no error", the pack untouched.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  OrvErrorPtr getParams(OrvDttParams &params);
  OrvErrorPtr getResults(OrvDttResults &results);
  OrvErrorPtr setResults(const OrvDttResults &results);

  OrvDttCapabilityImpl *body() const { return static_cast<OrvDttCapabilityImpl *>(impl); }

 private:
  OrvErrorPtr usable(const char *function) const;
};

using OrvDttCapabilityPtr = DroskSmartPtr<OrvDttCapability>;
