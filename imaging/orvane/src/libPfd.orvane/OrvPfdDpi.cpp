#include "OrvPfdDpi.h"

#include <cstring>
#include <sstream>

#include "PfdParameterReader.h"
#include "orvByteImage.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace orv_pfd_dpi {

const char *const kFile = "src\\libPfd.orvane\\OrvPfdDpi";

// Bytes of the two NULs and the numbers besides the list's entries.
constexpr std::uint32_t kFixedSize = 2 + 4 + 4 + 8 + 4 + 8 + 4 + 8 + 4;

using Put = OrvPutBytes;
using Take = OrvTakeBytes;

}  // namespace orv_pfd_dpi

using namespace orv_pfd_dpi;

OrvPfdDpi::OrvPfdDpi() = default;

OrvPfdDpi::OrvPfdDpi(const std::string &path) {
  OrvErrorPtr status = readAscii(path);
  if (status == orvNoError) {
    pfdKey = params.key;
    version = params.version;
  }
  setStatus(status);
}

OrvPfdDpi::OrvPfdDpi(const OrvPfdDpi &other)
    : OrvDPI(other), pfdKey(other.pfdKey), version(other.version), params(other.params) {
  setStatus(other.getError());
}

OrvPfdDpi::~OrvPfdDpi() = default;

OrvErrorPtr OrvPfdDpi::readAscii(const std::string &path) {
  const char *const function = "OrvPfdDpi::readAscii";
  return orvGuard({function, kFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    switch (orvReadTextFile(path, text)) {
      case OrvTextFileStatus::read:
        break;
      case OrvTextFileStatus::noSize:
      case OrvTextFileStatus::cannotOpen:
        return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kFile, __LINE__);
      case OrvTextFileStatus::tooLarge:
      case OrvTextFileStatus::cannotRead:
        return OrvError::createFromString(301, function, "Can't read parameters from '" + path + "'.", kFile,
                                          __LINE__);
    }
    std::istringstream stream(text);
    PfdParameterReader reader(&params);
    const DroskErrorRef error = reader.read(stream);
    if (!error.isNull())
      return OrvError::createFromString(
          301, function, "Error reading Pfd DPI '" + path + "'. Error is:" + error->getMessage(), kFile, __LINE__);
    return orvNoError;
  });
}

std::ostream &OrvPfdDpi::print(std::ostream &stream) {
  stream << "# OrvPfdDpi:\n";
  stream << "key = " << pfdKey << "\n";
  stream << "version = " << version << "\n";
  return printPfdParams(stream, params);
}

OrvDPI *OrvPfdDpi::clone() { return new OrvPfdDpi(*this); }

OrvErrorPtr OrvPfdDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvPfdDpi::copyToBytes", "pBytes parameter is NULL", kFile, __LINE__);
  auto *at = static_cast<unsigned char *>(bytes);
  for (const std::string *text : {&pfdKey, &version}) {
    std::memcpy(at, text->c_str(), text->size() + 1);
    at += text->size() + 1;
  }
  const Put put;
  put(at, params.nLevels);
  put(at, params.minPyramidDimension);
  put(at, params.pedestalSigma);
  put(at, static_cast<std::int32_t>(params.gradientThresholdVec.size()));
  for (std::int32_t threshold : params.gradientThresholdVec) put(at, threshold);
  put(at, params.residualThresholdFactor);
  put(at, params.controlSignalThreshold);
  put(at, params.controlSignalGain);
  put(at, params.nBaseFilterPasses);
  return orvNoError;
}

OrvErrorPtr OrvPfdDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvPfdDpi::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kFile, __LINE__);
  try {
    const auto *at = static_cast<const unsigned char *>(bytes);
    const Take take;
    std::string readKey = orvTakeText(at);
    std::string readVersion = orvTakeText(at);
    PfdParams read = params;
    take(at, read.nLevels);
    take(at, read.minPyramidDimension);
    take(at, read.pedestalSigma);
    std::int32_t count = 0;
    take(at, count);
    if (count < 0)
      return OrvError::create(102, function, "The threshold count of the byte image is negative.", kFile, __LINE__);
    read.gradientThresholdVec.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t &threshold : read.gradientThresholdVec) take(at, threshold);
    take(at, read.residualThresholdFactor);
    take(at, read.controlSignalThreshold);
    take(at, read.controlSignalGain);
    take(at, read.nBaseFilterPasses);
    pfdKey = std::move(readKey);
    version = std::move(readVersion);
    params = std::move(read);
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kFile, __LINE__);
  }
}

std::uint32_t OrvPfdDpi::byteSize() {
  return static_cast<std::uint32_t>(pfdKey.size() + version.size() + kFixedSize +
                                    4 * params.gradientThresholdVec.size());
}
