/*
 * Reads the analysis record from a text file of name and value lines, and copies it to and from
 * raw bytes. readAscii loads the whole file, then looks each line's name up in kFields, whose
 * entry tells scan how to parse the value and at which byte offset of params to store it. Lines
 * take effect as they are read, so a later line overrides an earlier one. Nothing here calls
 * OrvCnaParams::validate, so limits are left to whoever uses the record.
 */
#include "OrvCnaDPI.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvWarning.h"

namespace orv_cna_dpi {

const char *const kOrvCnaDPIFile = "src\\libCna.orvane\\OrvCnaDPI";

// Must match the member's declared type in OrvCnaParams, because scan writes exactly that type's
// bytes.
enum class Kind { int16, int32, real };

// A key sets one field, or two (the dark and the light value) at once.
struct Field {
  const char *key;
  Kind kind;
  std::size_t offset;
  // Offset of the light half for a pair key, else kNone.
  std::size_t second;
};

// All bits set; 0 would not do as the mark, since it is the offset of redShift.
constexpr std::size_t kNone = ~std::size_t{0};

#define ORV_CNA_FIELD(name, kind) {#name, Kind::kind, offsetof(OrvCnaParams, name), kNone}
// Order matters: the 33 single fields come first and the two pair keys last, and readAscii names
// the gain and sigma halves by the indexes 19 to 22. A new entry means checking those indexes and
// kRecordKeys too.
const Field kFields[] = {
    ORV_CNA_FIELD(redShift, int16),
    ORV_CNA_FIELD(greenShift, int16),
    ORV_CNA_FIELD(blueShift, int16),
    ORV_CNA_FIELD(histSize, int32),
    ORV_CNA_FIELD(bucketSize, int32),
    ORV_CNA_FIELD(minSlope, real),
    ORV_CNA_FIELD(maxSlope, real),
    ORV_CNA_FIELD(blend, real),
    ORV_CNA_FIELD(pivot, int16),
    ORV_CNA_FIELD(minPivotPercentile, real),
    ORV_CNA_FIELD(maxPivotPercentile, real),
    ORV_CNA_FIELD(thresholdMultiplier, real),
    ORV_CNA_FIELD(thresholdReductionFactor, real),
    ORV_CNA_FIELD(minPosThreshold, int16),
    ORV_CNA_FIELD(minLapPixelRatio, real),
    ORV_CNA_FIELD(smoothingSizeFactor, real),
    ORV_CNA_FIELD(laplacianHistSmoothingSigma, real),
    ORV_CNA_FIELD(coarseHistSmoothingSigma, real),
    ORV_CNA_FIELD(toneScaleSmoothingSigma, real),
    ORV_CNA_FIELD(darkMaxContrastGain, real),
    ORV_CNA_FIELD(lightMaxContrastGain, real),
    ORV_CNA_FIELD(darkMeanSigma, real),
    ORV_CNA_FIELD(lightMeanSigma, real),
    ORV_CNA_FIELD(upperSigma, real),
    ORV_CNA_FIELD(sigmaSpread, real),
    ORV_CNA_FIELD(minGaussSigma, real),
    ORV_CNA_FIELD(maxGaussSigma, real),
    ORV_CNA_FIELD(elmoNeutralLimit, int16),
    ORV_CNA_FIELD(elmoRedLimit, int16),
    ORV_CNA_FIELD(elmoGreenLimit, int16),
    ORV_CNA_FIELD(elmoBlueLimit, int16),
    ORV_CNA_FIELD(elmoSatThreshold, int16),
    ORV_CNA_FIELD(elmoCriticalPercent, real),
    {"maxContrastGain", Kind::real, offsetof(OrvCnaParams, darkMaxContrastGain),
     offsetof(OrvCnaParams, lightMaxContrastGain)},
    {"meanSigma", Kind::real, offsetof(OrvCnaParams, darkMeanSigma), offsetof(OrvCnaParams, lightMeanSigma)},
};
#undef ORV_CNA_FIELD

// The record's fields whose keys a complete file sets (the two that set
// pairs stand in for their halves).
constexpr std::size_t kRecordKeys = 33;

// The index is the stored level: the second name gives 1.
const char *const kAggressiveness[] = {"ORV_NO_TONE_AGGRESSIVENESS", "ORV_LOW_TONE_AGGRESSIVENESS",
                                       "ORV_HIGH_TONE_AGGRESSIVENESS"};

// Parses into a local first, so a value that does not read leaves the field as it was. sscanf
// stops at the first character it cannot use: 12.5 for an int16 key is read as 12.
bool scan(OrvCnaParams &params, const Field &field, const char *value) {
  unsigned char *const record = reinterpret_cast<unsigned char *>(&params);
  unsigned char bytes[4];
  std::size_t size = 0;
  switch (field.kind) {
    case Kind::int16: {
      std::int16_t read;
      if (std::sscanf(value, "%hd", &read) != 1) return false;
      std::memcpy(bytes, &read, size = sizeof read);
      break;
    }
    case Kind::int32: {
      std::int32_t read;
      if (std::sscanf(value, "%d", &read) != 1) return false;
      std::memcpy(bytes, &read, size = sizeof read);
      break;
    }
    case Kind::real: {
      float read;
      if (std::sscanf(value, "%f", &read) != 1) return false;
      std::memcpy(bytes, &read, size = sizeof read);
      break;
    }
  }
  // Only size bytes are written: redShift takes bytes 0 and 1, and greenShift at 2 is untouched.
  std::memcpy(record + field.offset, bytes, size);
  if (field.second != kNone) std::memcpy(record + field.second, bytes, size);
  return true;
}

// Takes a name in any letter case, or a number from 0 to 2; level changes only on success.
bool scanAggressiveness(const char *value, std::int32_t &level) {
  std::string upper(value);
  for (char &c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::int32_t i = 0; i < 3; ++i)
    if (upper == kAggressiveness[i]) return level = i, true;
  std::int32_t read;
  if (std::sscanf(value, "%d", &read) != 1 || read < 0 || read > 2) return false;
  level = read;
  return true;
}

// Both callers report the line below, so the function name is what tells them apart.
OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvCnaDPIFile, __LINE__);
}

}  // namespace orv_cna_dpi

using namespace orv_cna_dpi;

OrvCnaDPI::OrvCnaDPI() = default;

OrvCnaDPI::OrvCnaDPI(const OrvCnaParams &record) : params(record) {}

// params already holds the cleared defaults when the body runs, so the file is laid over them.
OrvCnaDPI::OrvCnaDPI(const std::string &path) { setStatus(readAscii(path)); }

OrvCnaDPI::OrvCnaDPI(const OrvCnaDPI &other) : OrvDPI(other), params(other.params) { setStatus(other.getError()); }

OrvCnaDPI::~OrvCnaDPI() = default;

OrvErrorPtr OrvCnaDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvCnaDPI::readAscii", kOrvCnaDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvErrorPtr error = OrvLineReader::readParameterFile(path, orvCnaDpiLines, kOrvCnaDPIFile, text); error)
      return error;
    std::istringstream stream(text);
    OrvLineReader lines(stream, orvCnaDpiLines);
    char line[OrvLineReader::kLineBufferSize], name[OrvLineReader::kLineBufferSize],
        value[OrvLineReader::kLineBufferSize];
    bool seen[sizeof kFields / sizeof kFields[0]] = {};
    // The source line is passed in because __LINE__ inside the lambda would be the same for all
    // three checks that use it. The reader is captured by reference, so the message carries the
    // line reached at the failure.
    const auto lineError = [&](std::int32_t sourceLine) {
      return OrvError::createFromString(301, "OrvCnaDpi::readAscii",
                                        "Error on line " + std::to_string(lines.lines()) + " in '" + path + "'.",
                                        kOrvCnaDPIFile, sourceLine);
    };
    for (;;) {
      const OrvLineReader::Result result = lines.next(line);
      if (result == OrvLineReader::Result::end) break;
      if (result == OrvLineReader::Result::broken)
        return OrvLineReader::readError(path, orvCnaDpiLines, kOrvCnaDPIFile, __LINE__);
      if (!OrvLineReader::scanNameValue(line, orvCnaDpiLines, name, value)) return lineError(__LINE__);
      if (std::strcmp(name, "elmoAggressiveness") == 0) {
        if (!scanAggressiveness(value, params.elmoAggressiveness)) return lineError(__LINE__);
        continue;
      }
      // A name that matches no entry runs off the end of this loop and is passed over without an
      // error.
      for (std::size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
        if (std::strcmp(name, kFields[i].key) != 0) continue;
        if (!scan(params, kFields[i], value)) return lineError(__LINE__);
        seen[i] = true;
        break;
      }
    }
    // A pair key stands in for both of its halves.
    const std::size_t pairs = sizeof kFields / sizeof kFields[0] - 2;
    // Entry 33 is maxContrastGain and 34 is meanSigma. A file with only maxContrastGain marks 19
    // and 20 as seen, so neither half is warned about.
    seen[19] = seen[19] || seen[pairs], seen[20] = seen[20] || seen[pairs];
    seen[21] = seen[21] || seen[pairs + 1], seen[22] = seen[22] || seen[pairs + 1];
    for (std::size_t i = 0; i < kRecordKeys; ++i)
      if (!seen[i]) orvWarning("'" + path + "' sets no " + kFields[i].key + "; it keeps its default");
    return orvNoError;
  });
}

std::ostream &OrvCnaDPI::print(std::ostream &stream) {
  stream << "OrvCnaDPI:\n";
  return OrvCnaParams::print(stream, params);
}

OrvDPI *OrvCnaDPI::clone() { return new OrvCnaDPI(*this); }

// The buffer must hold at least byteSize() bytes; no length is passed in. The unused bytes are
// copied too.
OrvErrorPtr OrvCnaDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return nullBuffer("OrvCnaDPI::copyToBytes");
  std::memcpy(bytes, &params, sizeof params);
  return orvNoError;
}

// Replaces the whole record and does not check the values.
OrvErrorPtr OrvCnaDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return nullBuffer("OrvCnaDPI::initializeFromBytes");
  std::memcpy(static_cast<void *>(&params), bytes, sizeof params);
  return orvNoError;
}

std::uint32_t OrvCnaDPI::byteSize() { return sizeof(OrvCnaParams); }
