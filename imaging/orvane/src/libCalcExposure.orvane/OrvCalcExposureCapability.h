// The facade of a scene's exposure level: installs the exposure tables
// (orvane-exposure-<source>.dpi under exposure-<source>), is acquired per
// scene, analyses the scene's analysis image and hands out the level and
// the exposure record. It exports nothing.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvCalcExposureCapabilityImpl.h"
#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvCalcExposureCapability : public OrvSceneCapability {
 public:
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvCalcExposureCapability> &capability);

  OrvCalcExposureCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvCalcExposureCapability() override;

  // The level and the neutral average between "#Begin" and "#End" lines.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  // No operands: "no error", the pack untouched.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded; exceptions become
  // errors.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  // The facade's status, or an error for a facade without an
  // implementation, leaving the output as it was.
  OrvErrorPtr getExposureLevel(float &level);
  // 108 bytes: the neutral average and the 26 table values.
  OrvErrorPtr getExposureRecord(void *record);

  static OrvInitializedFlag initialized;

  // The implementation, which carries the tag form; null when it could not
  // be made.
  OrvCalcExposureCapabilityImpl *body() const { return static_cast<OrvCalcExposureCapabilityImpl *>(impl); }

 private:
  OrvErrorPtr usable(const char *function) const;
};

using OrvCalcExposureCapabilityPtr = DroskSmartPtr<OrvCalcExposureCapability>;
