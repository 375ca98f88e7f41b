#include "OrvCitrasDPI.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_citras_dpi {

const char *const kOrvCitrasDPIFile = "src\\libCitras.orvane\\OrvCitrasDPI";

// Exact names, "name = value" with its blanks, an overlong line's rest read
// as the next line, and a line that does not scan stops the reading.
constexpr OrvLinePolicy kLines{"OrvCitrasDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                               OrvBadLine::refused};

// Reads the value of a named field; false when it does not scan. A name of
// no field is taken as read.
bool scanField(OrvCitrasParams &p, const char *name, const char *value) {
  if (std::strcmp(name, "sigma") == 0) return std::sscanf(value, "%lf", &p.sigma) == 1;
  if (std::strcmp(name, "minAvoidance") == 0) {
    int read = 0;
    if (std::sscanf(value, "%d", &read) != 1) return false;
    p.minAvoidance = static_cast<std::uint8_t>(read & 0xFF);
    return true;
  }
  const struct {
    const char *name;
    std::int16_t *field;
  } shorts[] = {{"blockSize", &p.blockSize},
                {"maxGradient", &p.maxGradient},
                {"lowGradientThreshold", &p.lowGradientThreshold},
                {"highGradientThreshold", &p.highGradientThreshold},
                {"minValue", &p.minValue},
                {"maxValue", &p.maxValue}};
  for (const auto &s : shorts)
    if (std::strcmp(name, s.name) == 0) return std::sscanf(value, "%hd", s.field) == 1;
  return true;
}

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvCitrasDPIFile, __LINE__);
}

// The image's fields in order, either direction; the reserved bytes (after
// minAvoidance and after maxValue) are written as zeros and not read.
template <class Bytes, class Params>
void eachField(Bytes &bytes, Params &p) {
  std::uint8_t reservedByte = 0;
  std::uint16_t reservedPair = 0;
  bytes.field(p.sigma);
  bytes.field(p.blockSize);
  bytes.field(p.minAvoidance);
  bytes.field(reservedByte);
  bytes.field(p.maxGradient);
  bytes.field(p.lowGradientThreshold);
  bytes.field(p.highGradientThreshold);
  bytes.field(p.minValue);
  bytes.field(p.maxValue);
  bytes.field(reservedPair);
}

}  // namespace orv_citras_dpi

OrvCitrasDPI::OrvCitrasDPI() = default;
OrvCitrasDPI::OrvCitrasDPI(const OrvCitrasDPI &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}
OrvCitrasDPI::OrvCitrasDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvCitrasDPI::~OrvCitrasDPI() = default;

OrvErrorPtr OrvCitrasDPI::readAscii(const std::string &path) {
  using namespace orv_citras_dpi;
  return orvGuard({"OrvCitrasDPI::readAscii", kOrvCitrasDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvCitrasParams read;
    const OrvErrorPtr error = OrvLineReader::readNameValues(
        path, kLines, kOrvCitrasDPIFile, [&](OrvLineReader &lines, const char *, const char *name, const char *value) {
          if (scanField(read, name, value)) return OrvErrorPtr();
          return OrvLineReader::lineError(lines.lines(), path, kLines, kOrvCitrasDPIFile, __LINE__);
        });
    if (error != orvNoError) return error;
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvCitrasDPI::print(std::ostream &stream) {
  return stream << "OrvCitrasDPI " << static_cast<const void *>(this) << " :\n" << params;
}

OrvDPI *OrvCitrasDPI::clone() { return new (std::nothrow) OrvCitrasDPI(*this); }

OrvErrorPtr OrvCitrasDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_citras_dpi::nullBuffer("OrvCitrasDPI::copyToBytes");
  OrvBytesOut out(bytes);
  orv_citras_dpi::eachField(out, params);
  return orvNoError;
}

OrvErrorPtr OrvCitrasDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return orv_citras_dpi::nullBuffer("OrvCitrasDPI::initializeFromBytes");
  OrvBytesIn in(bytes);
  orv_citras_dpi::eachField(in, params);
  return orvNoError;
}
