// The facade of a frame's order orientation ("orderOrientation"): installs
// the orderOrientation-srcType-* files, is acquired per scene, analyses the
// scene's analysis image and shows the probability in its dump. It exports
// nothing.
#pragma once

#include <ostream>
#include <string>

#include "OrvImageData.h"
#include "OrvOrderOrientationCapabilityImpl.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvOrderOrientationCapability : public OrvSceneCapability {
 public:
  // Every file of <install>\dataPathItems\orderOrientation whose name
  // begins with "orderOrientation-srcType-", under its whole name. No flag:
  // the paths call it when they are initialised.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvErrorPtr &error, const OrvScenePtr &scene, const std::string &key,
                             DroskSmartPtr<OrvOrderOrientationCapability> &capability);

  OrvOrderOrientationCapability(const OrvScenePtr &scene, const std::string &key);
  ~OrvOrderOrientationCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  // No operands: "no error", the pack untouched.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag whatever the result. A facade whose
  // implementation could not take its tuning refuses with its status
  // rather than judge with an unset record.
  void analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image, bool skip);

  OrvOrderOrientationCapabilityImpl *body() const { return static_cast<OrvOrderOrientationCapabilityImpl *>(impl); }
};

using OrvOrderOrientationCapabilityPtr = DroskSmartPtr<OrvOrderOrientationCapability>;
