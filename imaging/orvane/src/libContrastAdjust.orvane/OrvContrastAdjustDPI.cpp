#include "OrvContrastAdjustDPI.h"

#include <cstring>

#include "OrvContrastAdjustParameterReader.h"
#include "orvByteImage.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_contrast_adjust_dpi {

const char *const kFile = "src\\libContrastAdjust.orvane\\OrvContrastAdjustDPI";

// Bytes of the numbers between the texts and the points.
constexpr std::uint32_t kNumbersSize = 2 + 2 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4 * 64 + 4 + 4 + 2 + 2 + 2;

// Writes or reads the numbers in one order, so the two never disagree.
template <class Bytes, class Params, class Move>
void eachNumber(Bytes *&at, Params &p, Move move) {
  move(at, p.errorCode);
  move(at, p.maxValue);
  move(at, p.lutSize);
  move(at, p.userInputMode);
  move(at, p.lowInitialSlope);
  move(at, p.highInitialSlope);
  move(at, p.midpoint.index);
  move(at, p.midpoint.value);
  move(at, p.lowIncr);
  move(at, p.highIncr);
  move(at, p.allIncr);
  move(at, p.bConstrainSlope);
  for (auto *table : {&p.aLowerMinSlope, &p.aLowerMaxSlope, &p.aUpperMinSlope, &p.aUpperMaxSlope})
    for (auto &slot : *table) move(at, slot);
  move(at, p.csGranularity);
  move(at, p.csNSamples);
  move(at, p.csLowerIndex);
  move(at, p.csFixedIndex);
  move(at, p.csUpperIndex);
}

using Put = OrvPutBytes;
using Take = OrvTakeBytes;

}  // namespace orv_contrast_adjust_dpi

using namespace orv_contrast_adjust_dpi;

OrvContrastAdjustDPI::OrvContrastAdjustDPI() = default;
OrvContrastAdjustDPI::OrvContrastAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvContrastAdjustDPI::OrvContrastAdjustDPI(const OrvContrastAdjustDPI &other) = default;
OrvContrastAdjustDPI::~OrvContrastAdjustDPI() = default;

OrvErrorPtr OrvContrastAdjustDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvContrastAdjustDPI::readAscii", kFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvContrastAdjustParams read;
    OrvContrastAdjustParameterReader reader(&read);
    const DroskErrorRef error = reader.read(path);
    if (!error.isNull())
      return OrvError::createFromString(301, "OrvContrastAdjustDPI::readAscii", error->getMessage(), kFile, __LINE__);
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvContrastAdjustDPI::print(std::ostream &stream) {
  return stream << "# OrvContrastAdjustDPI:\n" << params;
}

OrvDPI *OrvContrastAdjustDPI::clone() { return new OrvContrastAdjustDPI(*this); }

OrvErrorPtr OrvContrastAdjustDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvContrastAdjustDPI::copyToBytes", "pBytes parameter is NULL", kFile, __LINE__);
  auto *at = static_cast<unsigned char *>(bytes);
  for (const std::string *text : {&params.key, &params.version}) {
    std::memcpy(at, text->c_str(), text->size() + 1);
    at += text->size() + 1;
  }
  eachNumber(at, params, Put());
  Put()(at, static_cast<std::uint32_t>(params.points.size()));
  for (const OrvContrastPoint &point : params.points) {
    Put()(at, point.index);
    Put()(at, point.value);
  }
  return orvNoError;
}

OrvErrorPtr OrvContrastAdjustDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvContrastAdjustDPI::initializeFromBytes", "pBytes parameter is NULL", kFile,
                            __LINE__);
  return orvGuard({"OrvContrastAdjustDPI::initializeFromBytes", kFile, __LINE__}, [&]() -> OrvErrorPtr {
    const auto *at = static_cast<const unsigned char *>(bytes);
    params.key = orvTakeText(at);
    params.version = orvTakeText(at);
    eachNumber(at, params, Take());
    std::uint32_t count = 0;
    Take()(at, count);
    params.points.assign(count, OrvContrastPoint());
    for (OrvContrastPoint &point : params.points) {
      Take()(at, point.index);
      Take()(at, point.value);
    }
    return orvNoError;
  });
}

std::uint32_t OrvContrastAdjustDPI::byteSize() {
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + 2 + kNumbersSize + 4 +
                                    4 * params.points.size());
}
