// A scene's colour adjustment: the button steps of the parameter file the
// mapping selects, the button presses and the shifts handed in, and the
// final red, green and blue shifts, exported as the "color" offset table.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvColorAdjustCapabilityImpl : public OrvObject {
 public:
  // The steps given, replaced by the selected file's when the scene has
  // one; a scene without an order, or a failed selection, is the status.
  OrvColorAdjustCapabilityImpl(const OrvScenePtr &scene, const std::string &name, float red, float green, float blue,
                               float neutral);
  ~OrvColorAdjustCapabilityImpl() override;

  // Installs the folder's files and reads "color.map".
  static OrvErrorPtr initialize(const std::string &folder);

  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  // Channel x: (2 presses[x] - presses[y] - presses[z]) x 0.33333334 x
  // step[x] + neutral step x neutral presses + input[x], rounded half away
  // from zero, its low 16 bits.
  OrvErrorPtr getColorShifts(std::int16_t &red, std::int16_t &green, std::int16_t &blue);
  OrvErrorPtr getButtonValues(float &red, float &green, float &blue, float &neutral);
  OrvErrorPtr getRgbButtons(float &red, float &green, float &blue);
  OrvErrorPtr setRgbButtons(float red, float green, float blue);
  OrvErrorPtr getNeutralButtons(float &presses);
  OrvErrorPtr setNeutralButtons(float presses);
  OrvErrorPtr getInputValues(std::int16_t &red, std::int16_t &green, std::int16_t &blue);
  OrvErrorPtr setInputValues(std::int16_t red, std::int16_t green, std::int16_t blue);
  OrvErrorPtr reset();

  float redButtonValue, greenButtonValue, blueButtonValue, neutralButtonValue;
  float rgbButtons[3] = {0, 0, 0};
  float neutralButtons = 0;
  std::int16_t inputValues[3] = {0, 0, 0};

 private:
  OrvErrorPtr selectFile(const OrvScenePtr &scene, const char *function);
};
