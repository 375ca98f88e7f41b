/*
 * Turns a text parameter file into a record, and the record into a flat byte image and back.
 * readAscii() hands each name and value to scanField(), which overwrites only the fields it knows,
 * so what a file leaves out keeps its former value. copyToBytes() and initializeFromBytes() share
 * eachField(), which holds writing and reading to one field order.
 */
#include "OrvJpegDeblockDPI.h"

#include <charconv>
#include <cstring>
#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvScanNumber.h"

namespace orv_jpeg_deblock_dpi {

const char *const kOrvJpegDeblockDPIFile = "src\\libJpegDeblock.orvane\\OrvJpegDeblockDPI";

// Exact names, "name = value" with its blanks, other lines passed over, an
// overlong line's rest read as the next line.
constexpr OrvLinePolicy kLines{"OrvJpegDeblockDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                               OrvBadLine::skipped};

// gradDirThresh is handled apart because it is the one integer; the floats go through the table. A
// value that does not scan leaves its field alone: "many" for compThreshTwo keeps 10.
void scanField(OrvJpegDeblockParams &p, const char *name, const char *value) {
  if (std::strcmp(name, "gradDirThresh") == 0) {
    orvScanNumber(value, p.gradDirThresh);
    return;
  }
  const struct {
    const char *name;
    float *field;
  } floats[] = {{"blockMeanThresh", &p.blockMeanThresh}, {"lowDetailThresh", &p.lowDetailThresh},
                {"compThreshOne", &p.compThreshOne},     {"compThreshTwo", &p.compThreshTwo},
                {"compThreshThree", &p.compThreshThree}, {"compThreshFour", &p.compThreshFour},
                {"compThreshFive", &p.compThreshFive},   {"compThreshSix", &p.compThreshSix}};
  for (const auto &f : floats)
    if (std::strcmp(name, f.name) == 0) orvScanNumber(value, *f.field);
}

// The image's fields in order, either direction.
template <class Bytes, class Params>
void eachField(Bytes &bytes, Params &p) {
  // This order is the layout of the image: nine fields of 4 bytes make the 36 of kByteSize, with
  // gradDirThresh at 0 and compThreshSix at 32. Moving a line changes the meaning of images
  // already written.
  bytes.field(p.gradDirThresh);
  bytes.field(p.blockMeanThresh);
  bytes.field(p.lowDetailThresh);
  bytes.field(p.compThreshOne);
  bytes.field(p.compThreshTwo);
  bytes.field(p.compThreshThree);
  bytes.field(p.compThreshFour);
  bytes.field(p.compThreshFive);
  bytes.field(p.compThreshSix);
}

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvJpegDeblockDPIFile, __LINE__);
}

}  // namespace orv_jpeg_deblock_dpi

using orv_jpeg_deblock_dpi::kOrvJpegDeblockDPIFile;

OrvJpegDeblockDPI::OrvJpegDeblockDPI() = default;
// The base is default-constructed and not copied, so the status has to be carried over by hand.
OrvJpegDeblockDPI::OrvJpegDeblockDPI(const OrvJpegDeblockDPI &other) : OrvDPI(), params(other.params) {
  setStatus(other.getError());
}
// The member defaults are in place before the body runs, so they remain when the file cannot be
// opened.
OrvJpegDeblockDPI::OrvJpegDeblockDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvJpegDeblockDPI::~OrvJpegDeblockDPI() = default;

OrvErrorPtr OrvJpegDeblockDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvJpegDeblockDPI::readAscii", kOrvJpegDeblockDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(path, orv_jpeg_deblock_dpi::kLines, kOrvJpegDeblockDPIFile,
                                         [&](OrvLineReader &, const char *, const char *name, const char *value) {
                                           orv_jpeg_deblock_dpi::scanField(params, name, value);
                                           // Answers no error even when the value did not scan, so
                                           // one bad line does not stop the reading.
                                           return OrvErrorPtr();
                                         });
  });
}

std::ostream &OrvJpegDeblockDPI::print(std::ostream &stream) {
  return stream << "# OrvJpegDeblockDPI :\n" << params;
}

// The caller owns the copy; it is null when memory runs out.
OrvDPI *OrvJpegDeblockDPI::clone() { return new (std::nothrow) OrvJpegDeblockDPI(*this); }

OrvErrorPtr OrvJpegDeblockDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_jpeg_deblock_dpi::nullBuffer("OrvJpegDeblockDPI::copyToBytes");
  // No length is passed in, so the caller's buffer must have room for byteSize() bytes.
  OrvBytesOut out(bytes);
  orv_jpeg_deblock_dpi::eachField(out, params);
  return orvNoError;
}

OrvErrorPtr OrvJpegDeblockDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return orv_jpeg_deblock_dpi::nullBuffer("OrvJpegDeblockDPI::initializeFromBytes");
  OrvBytesIn in(bytes);
  orv_jpeg_deblock_dpi::eachField(in, params);
  return orvNoError;
}
