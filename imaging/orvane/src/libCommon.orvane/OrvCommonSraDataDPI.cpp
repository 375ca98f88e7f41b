#include "OrvCommonSraDataDPI.h"

#include <cstdio>
#include <cstring>

#include "ImaCoreMisc.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvInstallPrefixedFiles.h"
#include "orvNoError.h"

namespace orv_common_sra_data_dpi {

const char *const kOrvCommonSraDataDPIFile = "src\\libCommon.orvane\\OrvCommonSraDataDPI";

}  // namespace orv_common_sra_data_dpi

using orv_common_sra_data_dpi::kOrvCommonSraDataDPIFile;

OrvCommonSraDataDPI::OrvCommonSraDataDPI() = default;

OrvCommonSraDataDPI::OrvCommonSraDataDPI(const std::string &path) { setStatus(readAscii(path)); }

OrvCommonSraDataDPI::OrvCommonSraDataDPI(const OrvCommonSraDataDPI &other) : OrvDPI(other), grayPoint(other.grayPoint) {}

OrvCommonSraDataDPI::~OrvCommonSraDataDPI() = default;

OrvErrorPtr OrvCommonSraDataDPI::readAscii(const std::string &path) {
  const OrvLinePolicy &policy = orvCommonSraDataLines;
  return orvGuard({"OrvCommonSraDataDPI::readAscii", kOrvCommonSraDataDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, policy, kOrvCommonSraDataDPIFile,
        [&](OrvLineReader &lines, const char *, const char *name, const char *value) -> OrvErrorPtr {
          if (std::strcmp(name, "SRA_GRAY_POINT") == 0 && std::sscanf(value, "%lf", &grayPoint) != 1)
            return OrvLineReader::lineError(lines.lines(), path, policy, kOrvCommonSraDataDPIFile, __LINE__);
          return orvNoError;
        });
  });
}

OrvErrorPtr OrvCommonSraDataDPI::getGrayPoint(double &value) {
  value = grayPoint;
  return orvNoError;
}

std::ostream &OrvCommonSraDataDPI::print(std::ostream &stream) {
  stream << "# OrvCommonSraDataDPI ";
  ImaCoreMisc::printAddress(stream, this);
  return stream << " :\n  grayPoint = " << grayPoint;
}

OrvDPI *OrvCommonSraDataDPI::clone() { return new OrvCommonSraDataDPI(*this); }

OrvErrorPtr OrvCommonSraDataDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCommonSraDataDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvCommonSraDataDPIFile, __LINE__);
  std::memcpy(bytes, &grayPoint, sizeof grayPoint);
  return orvNoError;
}

OrvErrorPtr OrvCommonSraDataDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCommonSraDataDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvCommonSraDataDPIFile, __LINE__);
  std::memcpy(&grayPoint, bytes, sizeof grayPoint);
  return orvNoError;
}

std::uint32_t OrvCommonSraDataDPI::byteSize() { return sizeof grayPoint; }

OrvErrorPtr initializeOrvCommonSraDataDPI() {
  return orvInstallPrefixedFiles<OrvCommonSraDataDPI>({"initializeOrvCommonSraDataDPI", kOrvCommonSraDataDPIFile,
                                                       "common", "common-sraData", "dpi", true,
                                                       "Can't open common install dpi directory!"});
}
