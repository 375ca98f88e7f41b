/*
 * Fills the settings record from a text parameter file and copies it to and from raw bytes.
 * readAscii looks up each name first among the scalar fields, then among the curves, where the
 * value names a second file that readTtcFile loads. A value or curve that cannot be used leaves
 * the setting as it was, so the result depends on what params held before the read. A name in
 * neither table is passed over without a warning.
 */
#include "OrvDraDPI.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPathInsideFolder.h"
#include "orvWarning.h"

namespace orv_dra_dpi {

// Handed to the guard, the line reader and the errors as the source of a failure.
const char *const kOrvDraDPIFile = "src\\libDra.orvane\\OrvDraDPI";

// Selects both the sscanf format and the number of bytes scan stores, so it must match the field's
// type in OrvDraParams.
enum class Kind { int16, int32, real, flag };

struct Field {
  const char *key;
  // Counted in bytes from the start of the record.
  std::size_t offset;
  Kind kind;
};

// An entry's position is also its index in readAscii's seen array, which takes its size from this
// table. A new scalar field needs only an entry here to be read, and to be reported when the file
// lacks it.
const Field kFields[] = {
    {"maxValue", offsetof(OrvDraParams, maxValue), Kind::int16},
    {"lowFixedPoint", offsetof(OrvDraParams, lowFixedPoint), Kind::int16},
    {"highFixedPoint", offsetof(OrvDraParams, highFixedPoint), Kind::int16},
    {"paperMin", offsetof(OrvDraParams, paperMin), Kind::int16},
    {"paperMax", offsetof(OrvDraParams, paperMax), Kind::int16},
    {"minSlope", offsetof(OrvDraParams, minSlope), Kind::real},
    {"maxSlope", offsetof(OrvDraParams, maxSlope), Kind::real},
    {"binFactor", offsetof(OrvDraParams, binFactor), Kind::int32},
    {"bDoAverage", offsetof(OrvDraParams, bDoAverage), Kind::flag},
    {"lumWeighting", offsetof(OrvDraParams, lumWeighting), Kind::real},
    {"edgeWeighting", offsetof(OrvDraParams, edgeWeighting), Kind::real},
    {"bIsBacklit", offsetof(OrvDraParams, bIsBacklit), Kind::flag},
    {"bIsFlash", offsetof(OrvDraParams, bIsFlash), Kind::flag},
    {"flashFraction", offsetof(OrvDraParams, flashFraction), Kind::real},
    {"backlitFraction", offsetof(OrvDraParams, backlitFraction), Kind::real},
    {"startingMinCumPoint", offsetof(OrvDraParams, startingMinCumPoint), Kind::real},
    {"cumPctBelowMin", offsetof(OrvDraParams, cumPctBelowMin), Kind::real},
    {"startingMaxCumPoint", offsetof(OrvDraParams, startingMaxCumPoint), Kind::real},
    {"cumPctAboveMax", offsetof(OrvDraParams, cumPctAboveMax), Kind::real},
};

struct Curve {
  const char *key;
  OrvDraTtcCurve OrvDraParams::*curve;
};

// Each key must contain "TTC": readAscii drops names without it before it searches this table.
const Curve kCurves[] = {
    {"lowNormalTTC", &OrvDraParams::lowNormalTTC},     {"highNormalTTC", &OrvDraParams::highNormalTTC},
    {"lowBacklitTTC", &OrvDraParams::lowBacklitTTC},   {"highBacklitTTC", &OrvDraParams::highBacklitTTC},
    {"lowFrontlitTTC", &OrvDraParams::lowFrontlitTTC}, {"highFrontlitTTC", &OrvDraParams::highFrontlitTTC},
};

// The value into the field; false (field unchanged) when it does not read.
bool scan(OrvDraParams &params, const Field &field, const char *value) {
  unsigned char *const at = reinterpret_cast<unsigned char *>(&params) + field.offset;
  switch (field.kind) {
    case Kind::int16: {
      std::int16_t read;
      // sscanf stops at the first character that does not fit, so "12.7" reads as 12 and only a
      // value with no leading number fails.
      if (std::sscanf(value, "%hd", &read) != 1) return false;
      std::memcpy(at, &read, sizeof read);
      return true;
    }
    case Kind::int32: {
      std::int32_t read;
      if (std::sscanf(value, "%d", &read) != 1) return false;
      std::memcpy(at, &read, sizeof read);
      return true;
    }
    case Kind::real: {
      float read;
      if (std::sscanf(value, "%f", &read) != 1) return false;
      std::memcpy(at, &read, sizeof read);
      return true;
    }
    // Only the first character counts and a flag always reads: "true" and "t" set it, while
    // "false", "True" and "1" clear it without a warning.
    case Kind::flag:
      *reinterpret_cast<bool *>(at) = value[0] == 't';
      return true;
  }
  return false;
}

// The line recorded is the one in this helper, so the function name is what tells the two callers
// apart.
OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvDraDPIFile, __LINE__);
}

}  // namespace orv_dra_dpi

using namespace orv_dra_dpi;

OrvDraDPI::OrvDraDPI() = default;

OrvDraDPI::OrvDraDPI(const std::string &path) { setStatus(readAscii(path)); }

// The status is taken over explicitly, so a copy of an object whose reading failed reports the
// same error.
OrvDraDPI::OrvDraDPI(const OrvDraDPI &other) : OrvDPI(other), params(other.params) { setStatus(other.getError()); }

OrvDraDPI::~OrvDraDPI() = default;

OrvErrorPtr OrvDraDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvDraDPI::readAscii", kOrvDraDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Marks keys that were found, even if their value did not read, so such a key gets one warning
    // and not a second one for being absent.
    bool seen[sizeof kFields / sizeof kFields[0]] = {};
    // Only a backslash counts as a folder separator. Without one the scalar fields still load, but
    // every curve is refused.
    const std::size_t slash = path.rfind('\\');
    const OrvErrorPtr error = OrvLineReader::readNameValues(
        path, orvDraDpiLines, kOrvDraDPIFile, [&](OrvLineReader &, const char *, const char *name, const char *value) {
          for (std::size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
            if (std::strcmp(name, kFields[i].key) != 0) continue;
            seen[i] = true;
            if (!scan(params, kFields[i], value))
              orvWarning(std::string("'") + path + "': " + name + " = " + value + " does not read; it stays as it was");
            return orvNoError;
          }
          if (std::strstr(name, "TTC") == nullptr) return orvNoError;
          for (const Curve &c : kCurves) {
            if (std::strcmp(name, c.key) != 0) continue;
            // Tested before the folder is cut out, because npos + 1 wraps to 0 and would give an
            // empty folder. For "conf\a.txt" slash is 4 and the folder is "conf\", separator
            // included.
            if (slash == std::string::npos) {
              orvWarning(std::string("'") + path + "' names curve file " + value +
                         " without a folder to find it in; " + name + " stays as it was");
            } else if (const std::string curvePath = orvPathInsideFolder(path.substr(0, slash + 1), value);
                       curvePath.empty()) {
              // Curve files are read from the parameter file's folder only.
              orvWarning(std::string("'") + path + "' names curve file " + value + " outside its folder; " + name +
                         " stays as it was");
            } else if (!readTtcFile(curvePath, params.*c.curve)) {
              orvWarning("'" + curvePath + "' is not a usable curve file; " + name + " stays as it was");
            }
            break;
          }
          return orvNoError;
        });
    if (error) return error;
    // Covers the scalar fields only; a curve the file does not name keeps its points without a
    // warning.
    for (std::size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i)
      if (!seen[i]) orvWarning(std::string("'") + path + "' sets no " + kFields[i].key + "; it stays as it was");
    return orvNoError;
  });
}

// Builds the curve in a local record and assigns it at the very end, so no early return can leave
// the target half filled.
bool OrvDraDPI::readTtcFile(const std::string &path, OrvDraTtcCurve &target) {
  std::string text;
  if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read) return false;
  std::istringstream stream(text);
  OrvLineReader lines(stream, orvDraDpiLines);
  char line[OrvLineReader::kLineBufferSize];
  // Zeroed so that the entries after the last point are defined when the record is later copied
  // out as bytes.
  OrvDraTtcCurve curve{};
  std::int32_t n = 0;
  for (;;) {
    const OrvLineReader::Result result = lines.next(line);
    if (result == OrvLineReader::Result::broken) return false;
    if (result == OrvLineReader::Result::end) break;
    float x, y;
    // A line without two numbers, or a point after the hundredth, rejects the whole file; nothing
    // is cut short.
    if (std::sscanf(line, "%f %f", &x, &y) != 2 || n == OrvDraTtcCurve::kMaxPoints) return false;
    if (n > 0) {
      // Written as a negation so that a NaN, which fails each comparison, is rejected as well.
      // Positions may not decrease, since valueAt searches the segments in order.
      if (!(0.0f <= x && x <= 10.0f && 0.0f <= y && y <= 10.0f) || x < curve.x[n - 1]) return false;
      // A segment's slope is known only once its end point is read: (0, 0) followed by (2, 1)
      // gives slope[0] = 0.5.
      curve.slope[n - 1] = (y - curve.y[n - 1]) / (x - curve.x[n - 1]);
    }
    // The slope of 1 is provisional; the next point overwrites it, so only the last point keeps
    // it.
    curve.x[n] = x, curve.y[n] = y, curve.slope[n] = 1.0f;
    ++n;
  }
  if (n == 0) return false;
  curve.nPoints = n;
  target = curve;
  return true;
}

std::ostream &OrvDraDPI::print(std::ostream &stream) {
  stream << "OrvDraDPI:\n";
  return OrvDraParams::print(stream, params);
}

// Allocated with new through the copy constructor, so the status goes along with the record.
OrvDPI *OrvDraDPI::clone() { return new OrvDraDPI(*this); }

// The buffer must have room for byteSize() bytes; only null is refused.
OrvErrorPtr OrvDraDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return nullBuffer("OrvDraDPI::copyToBytes");
  std::memcpy(bytes, &params, sizeof params);
  return orvNoError;
}

// Replaces the whole record, curves and unused bytes included, so the source must hold byteSize()
// bytes in the same layout.
OrvErrorPtr OrvDraDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return nullBuffer("OrvDraDPI::initializeFromBytes");
  std::memcpy(static_cast<void *>(&params), bytes, sizeof params);
  return orvNoError;
}

std::uint32_t OrvDraDPI::byteSize() { return sizeof(OrvDraParams); }
