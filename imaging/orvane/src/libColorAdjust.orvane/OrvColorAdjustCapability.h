// The facade of a scene's colour buttons ("color"): installs the colour
// files and their mapping once, is acquired per scene with the default
// steps, takes the path's shifts, analyses (selects the file anew) and
// hands out the final shifts and the "color" offset table. Analysis and
// export start disabled: the paths switch them on when they declare it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvColorAdjustCapabilityImpl.h"
#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvColorAdjustCapability : public OrvSceneCapability {
 public:
  static constexpr float kUseDefault = -1.0f;

  static OrvErrorPtr initialize();
  // A new facade starts from the default steps.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvColorAdjustCapability> &capability);

  // A step of exactly -1 takes its default (25, 25, 25, 75).
  OrvColorAdjustCapability(const OrvScenePtr &scene, const std::string &name, float red, float green, float blue,
                           float neutral);
  ~OrvColorAdjustCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return true; }
  // Input values and button presses back to 0.
  OrvErrorPtr resetAdjustments() override;
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr getColorShifts(std::int16_t &red, std::int16_t &green, std::int16_t &blue);
  // The neutral step at once; the colour step only when red, green and
  // blue are equal (105 otherwise).
  OrvErrorPtr getButtonValues(float &colour, float &neutral);
  // A change clears the analysed flag; the same values change nothing.
  OrvErrorPtr setInputValues(std::int16_t red, std::int16_t green, std::int16_t blue);
  OrvErrorPtr getRedButtonValue(float &value);
  OrvErrorPtr getGreenButtonValue(float &value);
  OrvErrorPtr getBlueButtonValue(float &value);
  OrvErrorPtr getNeutralButtonValue(float &value);
  OrvErrorPtr getRgbButtons(float &red, float &green, float &blue);
  OrvErrorPtr getNeutralButtons(float &presses);
  OrvErrorPtr getInputValues(std::int16_t &red, std::int16_t &green, std::int16_t &blue);

  static OrvInitializedFlag initialized;

  OrvColorAdjustCapabilityImpl *body() const { return static_cast<OrvColorAdjustCapabilityImpl *>(impl); }

 private:
  OrvErrorPtr usable(const char *function) const;
};

using OrvColorAdjustCapabilityPtr = DroskSmartPtr<OrvColorAdjustCapability>;
