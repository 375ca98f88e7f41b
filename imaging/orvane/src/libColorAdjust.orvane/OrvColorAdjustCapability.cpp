/*
 * Puts a checking layer between a scene's callers and the implementation object that does the
 * colour work. The constructor first makes sure the shared folder is installed, then builds that
 * object; if either step fails the facade still exists, without a usable body. The methods that
 * need the body therefore ask usable() first and return its error instead of forwarding. analyze()
 * and setInputValues() share the analysed flag: the first sets it from its outcome, the second
 * clears it when the inputs change. print() reads through the public getters, so it meets the same
 * refusals.
 */
#include "OrvColorAdjustCapability.h"

#include <new>

#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallMappedFolder.h"
#include "orvNoError.h"

namespace orv_color_adjust_capability {

// The source name that errors report. As a literal it stays the same wherever the code is built,
// which __FILE__ would not.
const char *const kOrvColorAdjustCapabilityFile = "src\\libColorAdjust.orvane\\OrvColorAdjustCapability";

// Kept as a free function so that initialize() and the constructor can hand the same installation
// to the shared flag.
OrvErrorPtr installFolder() {
  return orvInstallMappedFolder<OrvColorAdjustCapabilityImpl>(
      "color", {"OrvColorAdjustCapabilty::initialize", kOrvColorAdjustCapabilityFile});
}

}  // namespace orv_color_adjust_capability

using orv_color_adjust_capability::kOrvColorAdjustCapabilityFile;

// One flag for the whole class, so the folder's installation is shared by the facades of different
// scenes.
OrvInitializedFlag OrvColorAdjustCapability::initialized;

// Calling this beforehand is optional, because the constructor goes through the same flag.
OrvErrorPtr OrvColorAdjustCapability::initialize() { return initialized.run(orv_color_adjust_capability::installFolder); }

OrvErrorPtr OrvColorAdjustCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                              DroskSmartPtr<OrvColorAdjustCapability> &capability) {
  return orvAcquireSceneCapability(
      scene, name, capability,
      {"OrvColorAdjustCapability::acquire", kOrvColorAdjustCapabilityFile, "OrvColorAdjustCapability"}, [&] {
        // The four markers are turned into 25, 25, 25 and 75 by the constructor. The nothrow form
        // yields null when memory runs out, so no exception leaves this lambda for that reason.
        return new (std::nothrow)
            OrvColorAdjustCapability(scene, name, kUseDefault, kUseDefault, kUseDefault, kUseDefault);
      });
}

// A constructor cannot return an error, so a failure is kept as the facade's status; the caller
// must look at getError() after construction.
OrvColorAdjustCapability::OrvColorAdjustCapability(const OrvScenePtr &scene, const std::string &name, float red,
                                                   float green, float blue, float neutral) {
  // Set ahead of the early return below, so a facade whose installation failed has both switched
  // off as well.
  isAnalysisEnabled = false;
  isExportEnabled = false;
  if (OrvErrorPtr error = initialized.ensure(orv_color_adjust_capability::installFolder); error != orvNoError) {
    setStatus(error);
    return;
  }
  // The exact comparison is reliable because -1 has an exact float form. Only that value is
  // replaced: a step of -2 or 0 is passed on unchanged.
  const auto orDefault = [](float value, float fallback) { return value == kUseDefault ? fallback : value; };
  red = orDefault(red, 25.0f);
  green = orDefault(green, 25.0f);
  blue = orDefault(blue, 25.0f);
  neutral = orDefault(neutral, 75.0f);
  // Runs after the defaults are resolved, since the lambda captures the steps by reference and
  // must see their final values.
  orvConstructFacade(*this,
                     {"OrvColorAdjustCapability::OrvColorAdjustCapability", kOrvColorAdjustCapabilityFile,
                      "OrvColorAdjustCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] {
                       return new (std::nothrow) OrvColorAdjustCapabilityImpl(scene, name, red, green, blue, neutral);
                     });
}

OrvColorAdjustCapability::~OrvColorAdjustCapability() = default;

// Decides whether a call may reach the body. Without one, the error kept from construction is
// preferred because it names the real cause; error 1 is made only when none was kept. When a body
// exists the kept status is not consulted. `function` names the public method in the new error.
OrvErrorPtr OrvColorAdjustCapability::usable(const char *function) const {
  if (body() == nullptr)
    return getError() != orvNoError ? getError()
                                    : OrvError::create(1, function, "ColorAdjust Capability implementation is NULL",
                                                       kOrvColorAdjustCapabilityFile, __LINE__);
  return orvNoError;
}

// The refusal check sits inside the guard and the flag is set outside it, so a missing body, an
// error from the body and an error returned by the guard itself all leave the flag false. A failed
// run thus also withdraws an earlier success.
OrvErrorPtr OrvColorAdjustCapability::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvColorAdjustCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvColorAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr refused = usable(function); refused != orvNoError) return refused;
    return body()->analyze(scene);
  });
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvColorAdjustCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // Errors use the name "export", which a C++ method cannot have because it is a keyword.
  const char *const function = "OrvColorAdjustCapability::export";
  return orvGuard({function, kOrvColorAdjustCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr refused = usable(function); refused != orvNoError) return refused;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvColorAdjustCapability::resetAdjustments() {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::resetAdjustments"); refused != orvNoError) return refused;
  return body()->reset();
}

// On a refusal the three outputs keep what the caller had in them; the same holds for the other
// getters that begin with this check.
OrvErrorPtr OrvColorAdjustCapability::getColorShifts(std::int16_t &red, std::int16_t &green, std::int16_t &blue) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getColorShifts"); refused != orvNoError) return refused;
  return body()->getColorShifts(red, green, blue);
}

OrvErrorPtr OrvColorAdjustCapability::getButtonValues(float &colour, float &neutral) {
  const char *const function = "OrvColorAdjustCapability::getButtonValues";
  if (OrvErrorPtr refused = usable(function); refused != orvNoError) return refused;
  float red = 0, green = 0, blue = 0;
  body()->getButtonValues(red, green, blue, neutral);
  // Two comparisons cover the three values. Steps of 25, 25, 25 give a colour of 25; with 25, 25,
  // 30 the call returns 105 and leaves `colour` untouched, though `neutral` has already been
  // written.
  if (red != green || red != blue)
    return OrvError::create(105, function, "Red, green, and blue button values are not equal.",
                            kOrvColorAdjustCapabilityFile, __LINE__);
  colour = red;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapability::setInputValues(std::int16_t red, std::int16_t green, std::int16_t blue) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::setInputValues"); refused != orvNoError) return refused;
  std::int16_t held[3];
  body()->getInputValues(held[0], held[1], held[2]);
  // Setting the values already held returns before the flag is touched, so a finished analysis
  // stays valid when a path repeats its shifts.
  if (held[0] == red && held[1] == green && held[2] == blue) return orvNoError;
  // Cleared before the body is asked, so the old analysis no longer counts even if the body
  // returns an error.
  isAnalysisComplete = false;
  return body()->setInputValues(red, green, blue);
}

// Reads the step straight from the body's field, as the three getters after it do. It is the
// step's size, not the number of presses, which getRgbButtons() and getNeutralButtons() report.
OrvErrorPtr OrvColorAdjustCapability::getRedButtonValue(float &value) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getRedButtonValue"); refused != orvNoError) return refused;
  value = body()->redButtonValue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapability::getGreenButtonValue(float &value) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getGreenButtonValue"); refused != orvNoError)
    return refused;
  value = body()->greenButtonValue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapability::getBlueButtonValue(float &value) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getBlueButtonValue"); refused != orvNoError)
    return refused;
  value = body()->blueButtonValue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapability::getNeutralButtonValue(float &value) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getNeutralButtonValue"); refused != orvNoError)
    return refused;
  value = body()->neutralButtonValue;
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustCapability::getRgbButtons(float &red, float &green, float &blue) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getRgbButtons"); refused != orvNoError) return refused;
  return body()->getRgbButtons(red, green, blue);
}

OrvErrorPtr OrvColorAdjustCapability::getNeutralButtons(float &presses) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getNeutralButtons"); refused != orvNoError)
    return refused;
  return body()->getNeutralButtons(presses);
}

OrvErrorPtr OrvColorAdjustCapability::getInputValues(std::int16_t &red, std::int16_t &green, std::int16_t &blue) {
  if (OrvErrorPtr refused = usable("OrvColorAdjustCapability::getInputValues"); refused != orvNoError) return refused;
  return body()->getInputValues(red, green, blue);
}

// Stops at the first getter that fails, writes "Error!" and leaves out the end line. A facade
// without a body therefore prints the begin line followed directly by "Error!".
std::ostream &OrvColorAdjustCapability::print(std::ostream &stream) {
  stream << "#Begin OrvColorAdjustCapability Version = 04.00\n";
  float value = 0;
  // One step's line once its getter has filled `value`.
  const auto step = [&](const char *label, const OrvErrorPtr &read) {
    if (read != orvNoError) return false;
    stream << label << value << "\n";
    return true;
  };
  // Each getter runs while the arguments are evaluated, before step() prints, so `value` is fresh
  // by then. The || chain keeps the order and skips the remaining getters after a failure, which
  // lets the four share one variable.
  if (!step("  redButtonValue = ", getRedButtonValue(value)) ||
      !step("  greenButtonValue = ", getGreenButtonValue(value)) ||
      !step("  blueButtonValue = ", getBlueButtonValue(value)) ||
      !step("  neutralButtonValue = ", getNeutralButtonValue(value)))
    return stream << "Error!\n";
  // The array is left unset because it is printed only after its getter reports success.
  float rgb[3], neutral = 0;
  if (getRgbButtons(rgb[0], rgb[1], rgb[2]) != orvNoError) return stream << "Error!\n";
  stream << "  rgbButtons = { " << rgb[0] << ", " << rgb[1] << ", " << rgb[2] << " }\n";
  if (getNeutralButtons(neutral) != orvNoError) return stream << "Error!\n";
  stream << "  neutralButtons = " << neutral << "\n";
  std::int16_t input[3];
  if (getInputValues(input[0], input[1], input[2]) != orvNoError) return stream << "Error!\n";
  stream << "  inputValues = { " << input[0] << ", " << input[1] << ", " << input[2] << " }\n";
  return stream << "\n#End OrvColorAdjustCapability\n";
}
