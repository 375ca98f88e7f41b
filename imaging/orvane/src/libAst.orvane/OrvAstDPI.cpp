/*
 * Fills a settings record from a text file or a 32-byte image, and writes it out as that image.
 * Text passes through OrvLineReader to scanField line by line, while both byte directions share
 * one field list and so cannot differ in order. Values are taken as they come; the rules are
 * tested by the capability's implementation.
 */
#include "OrvAstDPI.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_ast_dpi {

const char *const kOrvAstDPIFile = "src\\libAst.orvane\\OrvAstDPI";

// Exact names, "name = value" with its blanks, other lines passed over, an
// overlong line's rest read as the next line.
constexpr OrvLinePolicy kLines{"OrvAstDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                               OrvBadLine::skipped};

// Reads the value of a named field; one that does not read leaves it.
void scanField(OrvAstParams &p, const char *name, const char *value) {
  if (std::strcmp(name, "maxValue") == 0) {
    // The conversion must stay 16 bits wide, since a wider one would write over the reserved bytes
    // behind maxValue.
    std::sscanf(value, "%hd", &p.maxValue);
    return;
  }
  if (std::strcmp(name, "slopeDelta") == 0) {
    std::sscanf(value, "%d", &p.slopeDelta);
    return;
  }
  // Pairs each name with its member in this record, so a further float setting needs a row here
  // and a place in eachField.
  const struct {
    const char *name;
    float *field;
  } floats[] = {{"nominalSlope", &p.nominalSlope},         {"minSlope", &p.minSlope},
                {"maxSlope", &p.maxSlope},                 {"lowSlopeResponse", &p.lowSlopeResponse},
                {"highSlopeResponse", &p.highSlopeResponse}, {"slopeFactor", &p.slopeFactor}};
  for (const auto &f : floats)
    if (std::strcmp(name, f.name) == 0) std::sscanf(value, "%f", f.field);
}

// The image's fields in order, either direction; the two bytes after
// maxValue are carried as they are.
template <class Bytes, class Params>
void eachField(Bytes &bytes, Params &p) {
  // The order follows the struct's layout: 2 + 1 + 1 bytes, then seven fields of 4, which makes 32
  // and puts slopeDelta at byte 8.
  bytes.field(p.maxValue);
  bytes.field(p.reserved[0]);
  bytes.field(p.reserved[1]);
  bytes.field(p.nominalSlope);
  bytes.field(p.slopeDelta);
  bytes.field(p.minSlope);
  bytes.field(p.maxSlope);
  bytes.field(p.lowSlopeResponse);
  bytes.field(p.highSlopeResponse);
  bytes.field(p.slopeFactor);
}

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvAstDPIFile, __LINE__);
}

}  // namespace orv_ast_dpi

OrvAstDPI::OrvAstDPI() = default;
OrvAstDPI::OrvAstDPI(const OrvAstDPI &other) : OrvDPI(), params(other.params) { setStatus(other.getError()); }
OrvAstDPI::OrvAstDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvAstDPI::~OrvAstDPI() = default;

OrvErrorPtr OrvAstDPI::readAscii(const std::string &path) {
  using namespace orv_ast_dpi;
  return orvGuard({"OrvAstDPI::readAscii", kOrvAstDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(path, kLines, kOrvAstDPIFile,
                                         [&](OrvLineReader &, const char *, const char *name, const char *value) {
                                           scanField(params, name, value);
                                           // An empty error is returned even for an unknown name
                                           // or an unreadable value, so the lines after it are
                                           // still read.
                                           return OrvErrorPtr();
                                         });
  });
}

std::ostream &OrvAstDPI::print(std::ostream &stream) {
  return stream << "OrvAstDPI " << static_cast<const void *>(this) << " :\n" << params;
}

// Gives null when the object cannot be allocated, so callers have to test the result.
OrvDPI *OrvAstDPI::clone() { return new (std::nothrow) OrvAstDPI(*this); }

OrvErrorPtr OrvAstDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_ast_dpi::nullBuffer("OrvAstDPI::copyToBytes");
  // The buffer must have room for byteSize() bytes; no length comes with the pointer.
  OrvBytesOut out(bytes);
  orv_ast_dpi::eachField(out, params);
  return orvNoError;
}

OrvErrorPtr OrvAstDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return orv_ast_dpi::nullBuffer("OrvAstDPI::initializeFromBytes");
  OrvBytesIn in(bytes);
  orv_ast_dpi::eachField(in, params);
  return orvNoError;
}
