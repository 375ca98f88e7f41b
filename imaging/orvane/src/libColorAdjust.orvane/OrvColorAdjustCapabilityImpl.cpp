/*
 * Turns button presses and direct input values into one signed shift per colour channel, then into
 * a lookup table. The press steps come from a parameter file chosen through the process-wide
 * mapping, which initialize fills and both the constructor and analyze consult. Presses and inputs
 * are plain state that the setters overwrite; getColorShifts works from them afresh on each call,
 * so exportPack reflects whatever was set last. Choosing a file again changes the steps but leaves
 * presses and inputs alone.
 */
#include "OrvColorAdjustCapabilityImpl.h"

#include <vector>

#include "OrvColorAdjustDPI.h"
#include "OrvInitializeMapping.h"
#include "orvColorAdjustMapping.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_color_adjust_capability_impl {

const char *const kOrvColorAdjustCapabilityImplFile = "src\\libColorAdjust.orvane\\OrvColorAdjustCapabilityImpl";

}  // namespace orv_color_adjust_capability_impl

using orv_color_adjust_capability_impl::kOrvColorAdjustCapabilityImplFile;

// The steps passed in are stored first, so they stay in force if the file selection below fails. A
// constructor has no return value, so the outcome is kept as the object's status, read with
// getError().
OrvColorAdjustCapabilityImpl::OrvColorAdjustCapabilityImpl(const OrvScenePtr &scene, const std::string &, float red,
                                                           float green, float blue, float neutral)
    : redButtonValue(red), greenButtonValue(green), blueButtonValue(blue), neutralButtonValue(neutral) {
  const char *const function = "OrvColorAdjustCapabilityImpl::OrvColorAdjustCapabilityImpl";
  setStatus(orvGuard({function, kOrvColorAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene || scene->getOwningOrder() == nullptr)
      return OrvError::create(1, function, "Scene does not belong to an order.", kOrvColorAdjustCapabilityImplFile,
                              __LINE__);
    return selectFile(scene, function);
  }));
}

OrvColorAdjustCapabilityImpl::~OrvColorAdjustCapabilityImpl() = default;

OrvErrorPtr OrvColorAdjustCapabilityImpl::initialize(const std::string &folder) {
  return OrvInitializeMapping<OrvColorAdjustDPI>::initialize(folder, "color.map", "color",
                                                             orvColorAdjustMapping().keySelector);
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::selectFile(const OrvScenePtr &scene, const char *function) {
  OrvSceneContextPtr context;
  // analyze comes here without the constructor's order check, so the scene may be null; the
  // context then stays as default-constructed.
  if (scene) scene->getSceneContext(context);
  OrvColorAdjustDPI selected;
  OrvColorAdjustMapping &mapping = orvColorAdjustMapping();
  const OrvErrorPtr error =
      OrvInitializeMapping<OrvColorAdjustDPI>::selectDpi(context, mapping.keySelector, mapping.lock, selected);
  // Returning before getButtonValues keeps the previous steps when the selection fails.
  if (error != orvNoError) return orvPropagateError(error, function, kOrvColorAdjustCapabilityImplFile, __LINE__);
  selected.getButtonValues(redButtonValue, greenButtonValue, blueButtonValue, neutralButtonValue);
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvColorAdjustCapabilityImpl::analyze";
  return orvGuard({function, kOrvColorAdjustCapabilityImplFile, __LINE__},
                  [&]() { return selectFile(scene, function); });
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::getColorShifts(std::int16_t &red, std::int16_t &green,
                                                         std::int16_t &blue) {
  const float steps[3] = {redButtonValue, greenButtonValue, blueButtonValue};
  std::int16_t *const shifts[3] = {&red, &green, &blue};
  for (int x = 0; x < 3; ++x) {
    const int y = x == 0 ? 1 : 0, z = x == 2 ? 1 : 2;
    // Equal presses on all three channels cancel out, as 2n - n - n is 0. With steps of 25, one
    // red press gives 2 x 25 / 3 = 16.67 for red and -8.33 for green and blue, which round to 17,
    // -8 and -8.
    const double presses = 2.0 * rgbButtons[x] - rgbButtons[y] - rgbButtons[z];
    const double v = presses * static_cast<double>(0.33333334f) * steps[x] +
                     static_cast<double>(neutralButtonValue) * neutralButtons + inputValues[x];
    // The cast below drops the fraction towards zero, so the half is added on the side of the
    // sign: -1.5 becomes -2.0 and stays -2. Passing through 64 bits keeps a large sum whole until
    // its low 16 bits are taken: 70000 ends as 4464.
    const double rounded = v < 0 ? v - 0.5 : v + 0.5;
    *shifts[x] = static_cast<std::int16_t>(static_cast<std::int64_t>(rounded));
  }
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvColorAdjustCapabilityImpl::export";
  return orvGuard({function, kOrvColorAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::int16_t shifts[3];
    getColorShifts(shifts[0], shifts[1], shifts[2]);
    std::vector<std::int16_t> table(3 * 4096);
    for (int band = 0; band < 3; ++band)
      for (std::int32_t i = 0; i < 4096; ++i) {
        // Worked out in 32 bits because 4095 plus a large shift does not fit in 16. A shift of 100
        // turns index 0 into 100 and each index from 3995 on into 4095.
        const std::int32_t entry = i + shifts[band];
        table[static_cast<std::size_t>(band * 4096 + i)] =
            static_cast<std::int16_t>(entry < 0 ? 0 : entry > 4095 ? 4095 : entry);
      }
    return orvExportLut("color", "color", 4096, 3, table.data(), function, kOrvColorAdjustCapabilityImplFile, pack);
  });
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::getButtonValues(float &red, float &green, float &blue, float &neutral) {
  red = redButtonValue;
  green = greenButtonValue;
  blue = blueButtonValue;
  neutral = neutralButtonValue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::getRgbButtons(float &red, float &green, float &blue) {
  red = rgbButtons[0], green = rgbButtons[1], blue = rgbButtons[2];
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::setRgbButtons(float red, float green, float blue) {
  rgbButtons[0] = red, rgbButtons[1] = green, rgbButtons[2] = blue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::getNeutralButtons(float &presses) {
  presses = neutralButtons;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::setNeutralButtons(float presses) {
  neutralButtons = presses;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::getInputValues(std::int16_t &red, std::int16_t &green, std::int16_t &blue) {
  red = inputValues[0], green = inputValues[1], blue = inputValues[2];
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapabilityImpl::setInputValues(std::int16_t red, std::int16_t green, std::int16_t blue) {
  inputValues[0] = red, inputValues[1] = green, inputValues[2] = blue;
  return orvNoError;
}

// The steps are not touched, so a file chosen earlier still applies to the next presses.
OrvErrorPtr OrvColorAdjustCapabilityImpl::reset() {
  setInputValues(0, 0, 0);
  setNeutralButtons(0);
  setRgbButtons(0, 0, 0);
  return orvNoError;
}
