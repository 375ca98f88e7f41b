/*
 * Reads pan detection tuning from a text file and moves it to and from a flat byte record. Reading
 * goes line by line: the line reader splits off name and value, store() finds the matching field
 * and writes it straight into params, and a refused value ends in an error carrying the line
 * number. Fields the text doesn't name keep what they held before, which for a new object is the
 * default.
 */
#include "OrvPanDetectDPI.h"

#include <cstdio>
#include <cstring>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_pan_detect_dpi {

const char *const kOrvPanDetectDPIFile = "src\\libPanDetect.orvane\\OrvPanDetectDPI";

// Whether the value reads in the name's format; false for a value that
// does not. Names outside the table are passed over.
bool store(const char *name, const char *value, OrvPanDetectParams &p) {
  // Each row binds a name to one field of p and leaves the other pointer null; which pointer is
  // set decides the format the value is read in. A new parameter needs its row here, or its lines
  // are passed over without an error.
  const struct {
    const char *name;
    std::int16_t *shortField;
    float *floatField;
  } fields[] = {{"fpoThreshold", &p.fpoThreshold, nullptr},         {"dminThreshold", &p.dminThreshold, nullptr},
                {"densityPercentile", nullptr, &p.densityPercentile}, {"topRowPercent", nullptr, &p.topRowPercent},
                {"bottomRowPercent", nullptr, &p.bottomRowPercent},   {"modThreshold", &p.modThreshold, nullptr},
                {"modPercentile", nullptr, &p.modPercentile},         {"minModPercentile", nullptr, &p.minModPercentile},
                {"densToModSlope", nullptr, &p.densToModSlope}};
  for (const auto &field : fields) {
    if (std::strcmp(name, field.name) != 0) continue;
    // The pointer type must fit the format: %hd writes 16 bits and %f a float. A value such as
    // "ten" converts nothing, so the field keeps its old value and the result is false.
    if (field.shortField != nullptr) return std::sscanf(value, "%hd", field.shortField) == 1;
    return std::sscanf(value, "%f", field.floatField) == 1;
  }
  // An unknown name counts as accepted, so "other = x" doesn't stop the file even though x is no
  // number.
  return true;
}

}  // namespace orv_pan_detect_dpi

using orv_pan_detect_dpi::kOrvPanDetectDPIFile;

OrvPanDetectDPI::OrvPanDetectDPI() = default;
// The members take their defaults before the body runs, so the file only overrides what it names.
// Callers learn of a failure through getError(), as a constructor returns nothing.
OrvPanDetectDPI::OrvPanDetectDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvPanDetectDPI::OrvPanDetectDPI(const OrvPanDetectDPI &other) : OrvDPI(other), params(other.params) {}
OrvPanDetectDPI::~OrvPanDetectDPI() = default;

OrvErrorPtr OrvPanDetectDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvPanDetectDPI::readAscii", kOrvPanDetectDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(path, orvPanDetectLines, kOrvPanDetectDPIFile,
                                         [&](OrvLineReader &lines, const char *, const char *name, const char *value) {
                                           // An empty error pointer tells the reader that the line
                                           // was accepted. Values go into params at once, so those
                                           // stored before a bad line stay there.
                                           if (orv_pan_detect_dpi::store(name, value, params)) return OrvErrorPtr();
                                           return OrvLineReader::lineError(lines.lines(), path, orvPanDetectLines,
                                                                           kOrvPanDetectDPIFile, __LINE__);
                                         });
  });
}

std::ostream &OrvPanDetectDPI::print(std::ostream &stream) {
  stream << "# OrvPanDetectDPI " << static_cast<const void *>(this) << " :\n";
  return params.print(stream) << "\n";
}

// The copy is not kept here, so releasing it falls to the caller.
OrvDPI *OrvPanDetectDPI::clone() { return new OrvPanDetectDPI(*this); }

OrvErrorPtr OrvPanDetectDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvPanDetectDPI::copyToBytes", "pBytes parameter is NULL", kOrvPanDetectDPIFile,
                            __LINE__);
  // The target must have room for byteSize() bytes, which is 32. The plain copy works because the
  // record holds numbers only, no pointers.
  std::memcpy(bytes, &params, sizeof params);
  return orvNoError;
}

OrvErrorPtr OrvPanDetectDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvPanDetectDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvPanDetectDPIFile, __LINE__);
  // Replaces the whole record, the unused field included, so nothing set earlier by defaults or a
  // file remains.
  std::memcpy(&params, bytes, sizeof params);
  return orvNoError;
}
