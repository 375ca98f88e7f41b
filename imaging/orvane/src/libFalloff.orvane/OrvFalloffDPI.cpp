#include "OrvFalloffDPI.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvNoError.h"

namespace orv_falloff_dpi {

const char *const kOrvFalloffDPIFile = "src\\libFalloff.orvane\\OrvFalloffDPI";

// Both directions of the byte image, in the record's order.
template <class Bytes, class Params>
void words(Bytes &bytes, Params &params) {
  bytes.field(params.scale);
  bytes.field(params.max);
  bytes.field(params.stops);
  bytes.field(params.exposure_min);
  bytes.field(params.exposure_max);
  bytes.field(params.exposure_level);
}

// One setting; false for an unknown name or a value that does not scan.
bool take(OrvFalloffParams &params, const std::string &name, const char *value) {
  if (name == "scale") return std::sscanf(value, "%d", &params.scale) == 1;
  if (name == "max") return std::sscanf(value, "%d", &params.max) == 1;
  float *real = name == "stops"          ? &params.stops
                : name == "exposure_min" ? &params.exposure_min
                : name == "exposure_max" ? &params.exposure_max
                                         : nullptr;
  return real != nullptr && std::sscanf(value, "%f", real) == 1;
}

}  // namespace orv_falloff_dpi

OrvFalloffDPI::OrvFalloffDPI() = default;
OrvFalloffDPI::OrvFalloffDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvFalloffDPI::OrvFalloffDPI(const OrvFalloffDPI &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}
OrvFalloffDPI::~OrvFalloffDPI() = default;

OrvErrorPtr OrvFalloffDPI::readAscii(const std::string &path) {
  const char *const function = "OrvFalloffDPI::readAscii";
  std::string text;
  if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
    return OrvError::createFromString(301, function, "Can't open '" + path + "'.", orv_falloff_dpi::kOrvFalloffDPIFile,
                                      __LINE__);
  std::istringstream stream(text);
  OrvLineReader lines(stream, orvFalloffDpiLines);
  char line[OrvLineReader::kLineBufferSize];
  while (lines.next(line) == OrvLineReader::Result::line) {
    char name[OrvLineReader::kLineBufferSize];
    char value[OrvLineReader::kLineBufferSize];
    if (!OrvLineReader::scanNameValue(line, orvFalloffDpiLines, name, value)) continue;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!orv_falloff_dpi::take(params, lower, value))
      return OrvError::createFromString(301, function, "Error during OrvFalloffDPI::readAscii() for DPI " + path,
                                        orv_falloff_dpi::kOrvFalloffDPIFile, __LINE__);
  }
  return orvNoError;
}

std::ostream &OrvFalloffDPI::print(std::ostream &stream) {
  return stream << "OrvFalloffDPI " << static_cast<const void *>(this) << " :\n" << params << "\n";
}

OrvDPI *OrvFalloffDPI::clone() {
  try {
    return new (std::nothrow) OrvFalloffDPI(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvFalloffDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFalloffDPI::copyToBytes", "pBytes parameter is NULL",
                            orv_falloff_dpi::kOrvFalloffDPIFile, 51);
  OrvBytesOut out(bytes);
  orv_falloff_dpi::words(out, params);
  return orvNoError;
}

OrvErrorPtr OrvFalloffDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFalloffDPI::initializeFromBytes", "pBytes parameter is NULL",
                            orv_falloff_dpi::kOrvFalloffDPIFile, 85);
  OrvBytesIn in(bytes);
  orv_falloff_dpi::words(in, params);
  return orvNoError;
}
