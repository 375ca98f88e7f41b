// The facade of a frame's pan detection ("pan"): installs the
// orvane-pan-<metric>.dpi files, is acquired per scene, analyses the
// scene's analysis image and answers whether the frame is panoramic. It
// exports nothing.
#pragma once

#include <ostream>
#include <string>

#include "OrvPanDetectCapabilityImpl.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvPanDetectCapability : public OrvSceneCapability {
 public:
  // No flag: the paths call it when they are initialised.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvErrorPtr &error, const OrvScenePtr &scene, const std::string &key,
                             DroskSmartPtr<OrvPanDetectCapability> &capability);

  OrvPanDetectCapability(const OrvScenePtr &scene, const std::string &key, const OrvPanDetectParams *params);
  ~OrvPanDetectCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded.
  void analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image);
  void getParams(OrvErrorPtr &error, OrvPanDetectParams &params);
  void getResults(OrvErrorPtr &error, OrvPanDetectResults &results);
  void isPanoramic(OrvErrorPtr &error, bool &panoramic);

  OrvPanDetectCapabilityImpl *body() const { return static_cast<OrvPanDetectCapabilityImpl *>(impl); }

 private:
  OrvErrorPtr usable(const char *function) const;
};

using OrvPanDetectCapabilityPtr = DroskSmartPtr<OrvPanDetectCapability>;
