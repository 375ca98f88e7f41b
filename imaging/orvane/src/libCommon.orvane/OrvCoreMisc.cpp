/*
 * Reads single facts about a frame from its scene context and turns them into numbers or key
 * words. Context reads go through one exact-size look-up that tells an absent key from a failed
 * read, apart from the scanner name text, which asks the context itself. Readers of numbers report
 * a failed look-up as an error and answer an absent key with a fallback, while readers of words
 * turn both into another source or "default". The word tables and the two slope functions use
 * their arguments only.
 */
#include "OrvCoreMisc.h"

#include "OrvCommonProdCodeTable.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_core_misc {

const char *const kOrvCoreMiscFile = "src/libCommon.orvane/OrvCoreMiscFunctions";

enum class Found { absent, found, failed };

// One exact-size look-up into the caller's value. A null context reads as
// a failed look-up.
Found lookUp(const OrvSceneContextPtr &context, const char *key, void *value, std::uint32_t size) {
  if (!context) return Found::failed;
  // find gets the address of this pointer and nulls it for an absent key, so success alone does
  // not mean that a value was stored. The value lands in the caller's variable, so size must be
  // the size of that variable.
  void *buffer = value;
  if (context->find(key, &buffer, size, true) != orvNoError) return Found::failed;
  return buffer == nullptr ? Found::absent : Found::found;
}

OrvErrorPtr findFailed(const char *function, std::int32_t line) {
  return OrvError::create(1, function, "Failed in OrvSceneContext::find().", kOrvCoreMiscFile, line);
}

}  // namespace orv_core_misc

using orv_core_misc::Found;
using orv_core_misc::findFailed;
using orv_core_misc::lookUp;

OrvErrorPtr OrvCoreMisc::getFilmIsoString(OrvSceneContextPtr context, std::int32_t &iso) {
  const char *const function = "OrvCoreMisc::getFilmIsoString";
  iso = 0;
  std::int32_t candidate = 0;
  const Found film = lookUp(context, "filmIso", &candidate, sizeof candidate);
  if (film == Found::failed) return findFailed(function, __LINE__);
  // Only an absent "filmIso" leads to the product-code table. A stored speed of 0 or below gives 0
  // without trying the table.
  if (film == Found::absent) {
    candidate = 0;
    std::int16_t productCode = 0;
    const Found product = lookUp(context, "productCode", &productCode, sizeof productCode);
    if (product == Found::failed) return findFailed(function, __LINE__);
    if (product == Found::found) {
      std::int16_t genCode = 0;
      const Found generation = lookUp(context, "genCode", &genCode, sizeof genCode);
      if (generation == Found::failed) return findFailed(function, __LINE__);
      if (generation == Found::found) candidate = OrvCommonProdCodeTable::getFilmIso(productCode, genCode);
    }
  }
  // A negative speed from either source becomes 0, so callers need to test for one "unknown" value
  // only.
  iso = candidate > 0 ? candidate : 0;
  return orvNoError;
}

OrvErrorPtr OrvCoreMisc::getImageResolutionPixPerLine(OrvSceneContextPtr context, std::int32_t &pixelsPerLine) {
  // Set before the look-up, so that an absent key, a failed look-up and a stored value of 0 or
  // below all leave -1 with the caller.
  pixelsPerLine = -1;
  std::int32_t value = 0;
  const Found found = lookUp(context, "nraResolutionPixPerLine", &value, sizeof value);
  if (found == Found::failed) return findFailed("OrvCoreMisc::getImageResolutionPixPerLine", __LINE__);
  if (found == Found::found && value > 0) pixelsPerLine = value;
  return orvNoError;
}

OrvErrorPtr OrvCoreMisc::getCompressionRatio(OrvSceneContextPtr context, float &ratio) {
  ratio = -1.0f;
  float value = 0.0f;
  const Found found = lookUp(context, "nraCompressionRatio", &value, sizeof value);
  if (found == Found::failed) return findFailed("OrvCoreMisc::getCompressionRatio", __LINE__);
  if (found == Found::found && value > 0.0f) ratio = value;
  return orvNoError;
}

// Tries three sources in order and stops at the first one stored, even when its value is 0. A
// failed look-up ends the search with an error instead of moving on to the next source.
OrvErrorPtr OrvCoreMisc::getDoraIso(OrvSceneContextPtr context, float &iso) {
  const char *const function = "OrvCoreMisc::getDoraIso";
  float exposureIndex = 0.0f;
  const Found index = lookUp(context, "CaptureConditions.ExposureIndex", &exposureIndex, sizeof exposureIndex);
  if (index == Found::failed) return findFailed(function, __LINE__);
  if (index == Found::found) {
    iso = exposureIndex;
    return orvNoError;
  }
  std::uint16_t rating = 0;
  const Found device = lookUp(context, "CaptureDevice.ISOSpeedRating", &rating, sizeof rating);
  if (device == Found::failed) return findFailed(function, __LINE__);
  if (device == Found::found) {
    iso = static_cast<float>(rating);
    return orvNoError;
  }
  std::int32_t filmSpeed = 0;
  // The film speed is the last source, so iso gets its default of 100 here even though the error
  // is passed on.
  if (OrvErrorPtr error = getFilmIsoString(context, filmSpeed); error != orvNoError) {
    iso = 100.0f;
    return orvPropagateError(error, function, orv_core_misc::kOrvCoreMiscFile, __LINE__);
  }
  iso = filmSpeed == 0 ? 100.0f : static_cast<float>(filmSpeed);
  return orvNoError;
}

int OrvCoreMisc::getIxInformation(OrvSceneContextPtr context, void *buffer) {
  if (buffer == nullptr) return -1;
  // The record is copied straight into the caller's buffer, which must have room for
  // kIxInformationSize bytes.
  switch (lookUp(context, "aid", buffer, kIxInformationSize)) {
    case Found::found:
      return 1;
    case Found::absent:
      return 0;
    case Found::failed:
      break;
  }
  return -1;
}

namespace orv_core_misc {

// The "scannerName" text up to its first NUL (at most 64 bytes); "default"
// when absent or not readable.
std::string scannerNameText(const OrvSceneContextPtr &context) {
  constexpr std::uint32_t kNameSize = 64;
  // The extra byte stays zero, so a name that fills all 64 bytes still ends in a NUL when it is
  // made into a string.
  char name[kNameSize + 1] = {};
  void *buffer = name;
  if (!context || context->find("scannerName", &buffer, kNameSize, false) != orvNoError || buffer == nullptr)
    return "default";
  return name;
}

}  // namespace orv_core_misc

std::string OrvCoreMisc::scannerWord(std::int32_t code) {
  static const char *const kModels[] = {"PXV4021", "QM310", "QM710", "QM9300", "BEMOT", "UNNAMED1", "UNNAMED2"};
  // Codes start at 1 and the array at 0, so code 3 takes kModels[2], "QM710". The order of the
  // words is therefore the meaning of the codes.
  return code >= 1 && code <= 7 ? kModels[code - 1] : "default";
}

std::string OrvCoreMisc::getScannerName(OrvSceneContextPtr context) {
  std::int32_t code = 0;
  // Code 0 and a failed look-up both fall through to the name text here, whereas getScannerString
  // answers "default" for both.
  if (lookUp(context, "scannerCode", &code, sizeof code) == Found::found && code != 0) return scannerWord(code);
  return orv_core_misc::scannerNameText(context);
}

std::string OrvCoreMisc::getScannerString(OrvSceneContextPtr context) {
  std::int32_t code = 0;
  switch (lookUp(context, "scannerCode", &code, sizeof code)) {
    case Found::failed:
      return "default";
    case Found::found:
      return scannerWord(code);
    case Found::absent:
      break;
  }
  return orv_core_misc::scannerNameText(context);
}

double OrvCoreMisc::ramp(double x, double x0, double x1, double y0, double y1) {
  if (x < x0) return y0;
  // For x = 5 between 0 and 10 with y from 100 to 200 this is (500 + 1000 - 0) / 10 = 150. When x0
  // equals x1 the condition cannot hold, so the division by zero is never reached.
  if (x0 <= x && x < x1) return (x * (y1 - y0) + x1 * y0 - x0 * y1) / (x1 - x0);
  return y1;
}

double OrvCoreMisc::trapezoid(double x, double x0, double x1, double x2, double x3, double yOut, double yIn) {
  if (x < x0) return yOut;
  if (x < x1) return ramp(x, x0, x1, yOut, yIn);
  if (x < x2) return yIn;
  // The falling slope is a ramp with its ends swapped: with x2 = 20, x3 = 30, yIn = 1 and yOut =
  // 0, x = 25 gives (-25 + 30 - 0) / 10 = 0.5. An x that is not a number fails each test and gets
  // yOut.
  if (x < x3) return ramp(x, x2, x3, yIn, yOut);
  return yOut;
}

std::string OrvCoreMisc::sourceTypeWord(std::int32_t code) {
  static const char *const kWords[] = {"NEGATIVE_35",  "NEGATIVE_APS", "CHROME_35",  "CHROME_APS",
                                       "DIGITAL_CAMERA", "SCANNED_PRINT", "ARCHIVE",   "JPEG",
                                       "NEGATIVE_120", "CHROME_120",   "NEGATIVE_110", "CHROME_110"};
  return code >= 1 && code <= 12 ? kWords[code - 1] : "default";
}

std::string OrvCoreMisc::metricWord(std::int32_t code) {
  static const char *const kWords[] = {"PDEN12", "ORV_RIM12", "ORV_ROM12"};
  return code >= 1 && code <= 3 ? kWords[code - 1] : "default";
}

std::string OrvCoreMisc::getSourceTypeString(OrvSceneContextPtr context) {
  std::int32_t code = 0;
  return lookUp(context, "sourceType", &code, 4) == Found::found ? sourceTypeWord(code) : "default";
}

std::string OrvCoreMisc::getMetricString(OrvSceneContextPtr context) {
  std::int32_t code = 0;
  return lookUp(context, "metric", &code, 4) == Found::found ? metricWord(code) : "default";
}
