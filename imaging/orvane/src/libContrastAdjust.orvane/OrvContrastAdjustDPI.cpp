/*
 * Moves a contrast record between three forms: the text file read by readAscii, the record in
 * `params`, and a flat byte image written by copyToBytes and read by initializeFromBytes. The
 * caller asks byteSize first and provides a buffer of that size, as copyToBytes is given no
 * length. Both directions go through the same field templates, with the texts, the points and the
 * flag handled by hand in matching order. A field added to the image has to be added to kFixedSize
 * too, or the buffer comes out too small.
 */
#include "OrvContrastAdjustDPI.h"

#include <cstring>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvContrastAdjustParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_contrast_adjust_dpi {

const char *const kOrvContrastAdjustDPIFile = "src\\libContrastAdjust.orvane\\OrvContrastAdjustDPI";

// The numbers between the texts and the points, then the flag, the seven
// used slots of the four slope tables and the constraint's windows: with
// the two NULs and the count of points, 167 bytes besides the texts and
// the points.
constexpr std::uint32_t kFixedSize = 2 + 4 + 4 + 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + 1 + 4 * 4 * 7 + 4 + 4 + 2 + 2 + 2 + 2;
// Guards the sum alone; it does not notice a field added to the templates below.
static_assert(kFixedSize == 167, "the fixed part of the byte image");

// Writes or reads the fields in the image's order, so the two never
// disagree. `errorCode` and the unused slots are not part of the image.
template <class Bytes, class Params>
void eachNumberBeforePoints(Bytes &bytes, Params &p) {
  // `Bytes` is the writer or the reader, so one list serves both directions. Reordering it changes
  // the image, and images written before would be read wrongly.
  bytes.field(p.maxValue);
  bytes.field(p.lutSize);
  bytes.field(p.userInputMode);
  bytes.field(p.lowInitialSlope);
  bytes.field(p.highInitialSlope);
  bytes.field(p.midpoint.index);
  bytes.field(p.midpoint.value);
  bytes.field(p.lowIncr);
  bytes.field(p.highIncr);
  bytes.field(p.allIncr);
}

template <class Bytes, class Params>
void eachNumberAfterPoints(Bytes &bytes, Params &p) {
  // Writes one whole table after the other, not column by column.
  for (auto *table : {&p.aLowerMinSlope, &p.aLowerMaxSlope, &p.aUpperMinSlope, &p.aUpperMaxSlope})
    for (int slot = 0; slot < OrvContrastAdjustParams::kSlopeColumns; ++slot) bytes.field((*table)[slot]);
  bytes.field(p.csGranularity);
  bytes.field(p.csNSamples);
  bytes.field(p.csLowerIndex);
  bytes.field(p.csFixedIndex);
  bytes.field(p.csUpperIndex);
}

}  // namespace orv_contrast_adjust_dpi

using namespace orv_contrast_adjust_dpi;

OrvContrastAdjustDPI::OrvContrastAdjustDPI() = default;
OrvContrastAdjustDPI::OrvContrastAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }
// The copy takes over the source's status, so a clone of an object whose file could not be read
// still reports that error.
OrvContrastAdjustDPI::OrvContrastAdjustDPI(const OrvContrastAdjustDPI &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}
OrvContrastAdjustDPI::~OrvContrastAdjustDPI() = default;

OrvErrorPtr OrvContrastAdjustDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvContrastAdjustDPI::readAscii", kOrvContrastAdjustDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Parsing fills a local record, so a file that fails halfway leaves `params` as it was.
    OrvContrastAdjustParams read;
    OrvContrastAdjustParameterReader reader(&read);
    const DroskErrorRef error = reader.read(path);
    if (!error.isNull())
      return OrvError::createFromString(301, "OrvContrastAdjustDPI::readAscii", error->getMessage(),
                                        kOrvContrastAdjustDPIFile, __LINE__);
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvContrastAdjustDPI::print(std::ostream &stream) {
  return stream << "# OrvContrastAdjustDPI " << static_cast<const void *>(this) << " :\n" << params << "\n";
}

// The caller owns the returned object.
OrvDPI *OrvContrastAdjustDPI::clone() { return new OrvContrastAdjustDPI(*this); }

OrvErrorPtr OrvContrastAdjustDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvContrastAdjustDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvContrastAdjustDPIFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(params.key).text(params.version);
  eachNumberBeforePoints(out, params);
  // The count goes ahead of the points because the reader has no other way to know where they end.
  out.put(static_cast<std::int32_t>(params.points.size()));
  for (const OrvContrastPoint &point : params.points) out.put(point.index).put(point.value);
  // Stored as one byte of exactly 0 or 1, whatever form bool has in memory; the reader takes any
  // nonzero byte as true.
  out.put(static_cast<std::uint8_t>(params.bConstrainSlope ? 1 : 0));
  eachNumberAfterPoints(out, params);
  return orvNoError;
}

// `bytes` must hold a complete image as copyToBytes writes it, since no length is passed in to
// stop the reading.
OrvErrorPtr OrvContrastAdjustDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvContrastAdjustDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvContrastAdjustDPIFile, __LINE__);
  return orvGuard({"OrvContrastAdjustDPI::initializeFromBytes", kOrvContrastAdjustDPIFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    OrvBytesIn in(bytes);
                    in.text(params.key).text(params.version);
                    eachNumberBeforePoints(in, params);
                    const auto count = in.next<std::int32_t>();
                    // Tested before the cast below, which would turn a negative count into a huge
                    // size.
                    if (count < 0)
                      return OrvError::create(102, "OrvContrastAdjustDPI::initializeFromBytes",
                                              "Negative count of points.", kOrvContrastAdjustDPIFile, __LINE__);
                    params.points.assign(static_cast<std::size_t>(count), OrvContrastPoint());
                    for (OrvContrastPoint &point : params.points) in.take(point.index).take(point.value);
                    params.bConstrainSlope = in.next<std::uint8_t>() != 0;
                    eachNumberAfterPoints(in, params);
                    return orvNoError;
                  });
}

// Each point takes 4 bytes, two 16-bit numbers. A key of 8 characters, a version of 3 and 2 points
// give 8 + 3 + 167 + 8 = 186 bytes. The size follows the current record, so ask again after
// `params` has changed.
std::uint32_t OrvContrastAdjustDPI::byteSize() {
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + kFixedSize +
                                    4 * params.points.size());
}
