/*
 * Loads one Shasta parameter file into `params` and turns the record into a flat byte image and
 * back. Writing and reading run the same field walkers, `eachNumber` and `pfdTail`, with a `Put`
 * or a `Take` cursor, so both sides share one field order. The texts go first, because their
 * lengths vary, and the threshold list carries its own count. `byteSize` has to agree with what
 * `copyToBytes` writes, since callers size the buffer by it.
 */
#include "OrvShastaDpi.h"

#include <cstring>

#include "ShastaDpiReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_shasta_dpi {

const char *const kOrvShastaDpiFile = "src\\libShasta.orvane\\OrvShastaDpi";

// The image's fixed bytes: four NULs or switch bytes around the texts and
// the numbers of the record (the pedestal filter's list counted apart).
constexpr std::uint32_t kFixedSize = 569;

// Write cursor. It uses memcpy because numbers that follow texts of varying length need not be
// aligned.
struct Put {
  unsigned char *at;
  template <class T>
  void operator()(const T &value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
  }
  // Chosen over the template for texts, so the field list can be walked whole while its texts are
  // skipped.
  void operator()(const std::string &) {}
  // Copies the closing NUL too, so "ab" takes 3 bytes. The text must hold no NUL of its own, since
  // `Take::text` stops at the first one.
  void text(const std::string &value) {
    std::memcpy(at, value.c_str(), value.size() + 1);
    at += value.size() + 1;
  }
};

struct Take {
  const unsigned char *at;
  template <class T>
  void operator()(T &value) {
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
  }
  void operator()(std::string &) {}
  // Any nonzero byte reads as true; copying such a byte straight into a bool could give an invalid
  // value.
  void operator()(bool &value) {
    value = *at++ != 0;
  }
  std::string text() {
    std::string value(reinterpret_cast<const char *>(at));
    at += value.size() + 1;
    return value;
  }
};

// Every number of the record in image order, so writing and reading agree;
// texts are handled apart (the mover skips them here).
template <class Params, class Move>
void eachNumber(Params &p, Move &move) {
#define ORV_SHASTA_MOVE(kind, type, name, tag, value) move(p.name);
  SHASTA_PARAMS_FIELDS(ORV_SHASTA_MOVE)
#undef ORV_SHASTA_MOVE
#define ORV_SHASTA_MOVE(name, value) move(p.name);
  ORV_SHASTA_THRESHOLDS(ORV_SHASTA_MOVE)
#undef ORV_SHASTA_MOVE
  move(p.pfd.nLevels);
  move(p.pfd.minPyramidDimension);
  move(p.pfd.pedestalSigma);
}

// Kept apart from `eachNumber` because the threshold count and entries lie between the two in the
// image.
template <class Params, class Move>
void pfdTail(Params &p, Move &move) {
  move(p.pfd.residualThresholdFactor);
  move(p.pfd.controlSignalThreshold);
  move(p.pfd.controlSignalGain);
  move(p.pfd.nBaseFilterPasses);
}

}  // namespace orv_shasta_dpi

using namespace orv_shasta_dpi;

OrvShastaDpi::OrvShastaDpi() = default;
OrvShastaDpi::OrvShastaDpi(const std::string &path) { setStatus(readAscii(path)); }
OrvShastaDpi::OrvShastaDpi(const OrvShastaDpi &other) : OrvDPI() {
  setStatus(other.getError());
  if (other.getError() == orvNoError) params = other.params;
}
OrvShastaDpi::~OrvShastaDpi() = default;

OrvErrorPtr OrvShastaDpi::readAscii(const std::string &path) {
  return orvGuard({"OrvShastaDpi::readAscii", kOrvShastaDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    ShastaDpiReader reader(this);
    const DroskErrorRef error = reader.read(path);
    if (!error.isNull())
      return OrvError::createFromString(301, "OrvShastaDpi::readAscii", error->getMessage(), kOrvShastaDpiFile,
                                        __LINE__);
    return orvNoError;
  });
}

std::ostream &OrvShastaDpi::print(std::ostream &stream) { return stream << "# OrvShastaDpi:\n" << params; }

OrvDPI *OrvShastaDpi::clone() { return new OrvShastaDpi(*this); }

// `bytes` must have room for `byteSize()` bytes, as no length is passed in.
OrvErrorPtr OrvShastaDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvShastaDpi::copyToBytes", "pBytes parameter is NULL", kOrvShastaDpiFile, __LINE__);
  return orvGuard({"OrvShastaDpi::copyToBytes", kOrvShastaDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    Put put{static_cast<unsigned char *>(bytes)};
    put.text(getKey());
    put(static_cast<unsigned char>(getFlag() ? 1 : 0));
    put.text(params.key);
    put.text(params.version);
    eachNumber(params, put);
    put(static_cast<std::int32_t>(params.pfd.gradientThresholdVec.size()));
    for (std::int32_t entry : params.pfd.gradientThresholdVec) put(entry);
    pfdTail(params, put);
    return orvNoError;
  });
}

// Expects an image laid out by `copyToBytes`; the fields are overwritten one after another as the
// cursor advances.
OrvErrorPtr OrvShastaDpi::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvShastaDpi::initializeFromBytes", "pBytes parameter is NULL", kOrvShastaDpiFile,
                            __LINE__);
  return orvGuard({"OrvShastaDpi::initializeFromBytes", kOrvShastaDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    Take take{static_cast<const unsigned char *>(bytes)};
    setKey(take.text());
    bool flag = false;
    take(flag);
    setFlag(flag);
    params.key = take.text();
    params.version = take.text();
    eachNumber(params, take);
    std::int32_t count = 0;
    take(count);
    // The list is sized before it is filled in place: a count of 3 makes three zeros that the loop
    // then overwrites from 12 bytes. A negative count gives an empty list.
    params.pfd.gradientThresholdVec.assign(count < 0 ? 0 : static_cast<std::size_t>(count), 0);
    for (std::int32_t &entry : params.pfd.gradientThresholdVec) take(entry);
    pfdTail(params, take);
    return orvNoError;
  });
}

// With texts of 3, 1 and 3 characters and two thresholds this gives 7 + 569 + 8 = 584. A field
// added to the record's lists must also be added to `kFixedSize`.
std::uint32_t OrvShastaDpi::byteSize() {
  return static_cast<std::uint32_t>(key.size() + params.key.size() + params.version.size() + kFixedSize +
                                    4 * params.pfd.gradientThresholdVec.size());
}
