/*
 * Reads the tuning's reals from a text file and moves them between the object, an OrvSraParams, a
 * printed dump and a flat byte image. One table, kFields, ties each key to its member in both
 * classes, and reading, copying, printing and the byte image all loop over it. A value therefore
 * has to be in that table to take part in any of these.
 */
#include "OrvSraDPI.h"

#include <cstdio>
#include <cstring>

#include "ImaCoreMisc.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_sra_dpi {

const char *const kOrvSraDPIFile = "src\\libSra.orvane\\OrvSraDPI";

// Each value's key and its field in the file class and in the tuning, in
// field (and byte-image) order.
struct Field {
  const char *key;
  double OrvSraDPI::*dpi;
  double OrvSraParams::*params;
};

// A new value needs a row here, its index in kPrintOrder and a larger kValueCount. With fewer rows
// than kValueCount the remaining keys would be null, and strcmp in readAscii would be handed a
// null pointer. Moving a row shifts the byte image and the indices that kPrintOrder holds.
const Field kFields[OrvSraDPI::kValueCount] = {
    {"SRA_ALPHA", &OrvSraDPI::sraAlpha, &OrvSraParams::sraAlpha},
    {"SRA_BETA", &OrvSraDPI::sraBeta, &OrvSraParams::sraBeta},
    {"SRA_EXP_GRAY", &OrvSraDPI::expGray, &OrvSraParams::expGray},
    {"SRA_MIDTONE_RANGE", &OrvSraDPI::midtoneRange, &OrvSraParams::midtoneRange},
    {"SRA_HIGHLIGHT_SLOPE", &OrvSraDPI::highlightSlope, &OrvSraParams::highlightSlope},
    {"SRA_BLACK_POINT", &OrvSraDPI::blackPoint, &OrvSraParams::blackPoint},
    {"SRA_WHITE_POINT", &OrvSraDPI::whitePoint, &OrvSraParams::whitePoint},
    {"SRA_MAX_EXP", &OrvSraDPI::maxExp, &OrvSraParams::maxExp},
    {"SRA_DARKEN_ONTO_CONTRAST", &OrvSraDPI::darkenOntoContrast, &OrvSraParams::darkenOntoContrast},
    {"SRA_LIGHTEN_ONTO_CONTRAST", &OrvSraDPI::lightenOntoContrast, &OrvSraParams::lightenOntoContrast},
    {"SRA_EXTRA_CONTRAST_STEP", &OrvSraDPI::extraContrastStep, &OrvSraParams::extraContrastStep},
};

// The dump's order: the maximum exposure comes before the black point.
const int kPrintOrder[OrvSraDPI::kValueCount] = {0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 10};

}  // namespace orv_sra_dpi

using orv_sra_dpi::kFields;
using orv_sra_dpi::kOrvSraDPIFile;

OrvSraDPI::OrvSraDPI() = default;

OrvSraDPI::OrvSraDPI(const std::string &path) { setStatus(readAscii(path)); }

// The base class copies its own part; the reals come over through the table, so a member without a
// row would keep its default in the copy.
OrvSraDPI::OrvSraDPI(const OrvSraDPI &other) : OrvDPI(other) {
  for (const auto &field : kFields) this->*field.dpi = other.*field.dpi;
}

OrvSraDPI::~OrvSraDPI() = default;

OrvErrorPtr OrvSraDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvSraParams::readAscii", kOrvSraDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, orvSraDpiLines, kOrvSraDPIFile,
        [&](OrvLineReader &, const char *, const char *name, const char *value) -> OrvErrorPtr {
          for (const auto &field : kFields)
            if (std::strcmp(name, field.key) == 0) {
              // Text that does not start with a number leaves the member as it was, and characters
              // after the number are ignored. A key given twice ends with the later readable
              // value.
              std::sscanf(value, "%lf", &(this->*field.dpi));
              break;
            }
          return orvNoError;
        });
  });
}

// Overwrites all the listed members, so a key absent from the file still replaces the tuning's
// value with this object's default.
void OrvSraDPI::copyToParams(OrvSraParams &params) const {
  for (const auto &field : kFields) params.*field.params = this->*field.dpi;
}

std::ostream &OrvSraDPI::print(std::ostream &stream) {
  stream << "# OrvSraDPI ";
  ImaCoreMisc::printAddress(stream, this);
  stream << " :\n# OrvSraDPI ";
  ImaCoreMisc::printAddress(stream, this);
  stream << "\n";
  for (const int index : orv_sra_dpi::kPrintOrder)
    stream << "  " << kFields[index].key << " = " << this->*kFields[index].dpi << "\n";
  return stream;
}

// The caller owns the new object.
OrvDPI *OrvSraDPI::clone() { return new OrvSraDPI(*this); }

// The buffer must hold byteSize() bytes, 11 * 8 = 88. The reals are in the machine's own byte
// order with no header or count: SRA_ALPHA at offset 0, SRA_BETA at 8, the last at 80. memcpy lets
// the buffer have any alignment.
OrvErrorPtr OrvSraDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSraDPI::copyToBytes", "pBytes parameter is NULL", kOrvSraDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  for (const auto &field : kFields) {
    std::memcpy(out, &(this->*field.dpi), sizeof(double));
    out += sizeof(double);
  }
  return orvNoError;
}

// Expects the layout that copyToBytes writes, with 88 readable bytes; the values are taken as they
// are.
OrvErrorPtr OrvSraDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSraDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvSraDPIFile,
                            __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  for (const auto &field : kFields) {
    std::memcpy(&(this->*field.dpi), in, sizeof(double));
    in += sizeof(double);
  }
  return orvNoError;
}

std::uint32_t OrvSraDPI::byteSize() { return kValueCount * sizeof(double); }
