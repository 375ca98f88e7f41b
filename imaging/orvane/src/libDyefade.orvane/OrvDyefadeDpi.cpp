/*
 * Fills one parameter record either from a text file of names and values or from a raw byte image,
 * and hands it back as bytes, text or a clone. On the text path the line reader passes name and
 * value to a callback, and scanField stores the value straight in params, so what was stored
 * before a bad line stays. The byte path is a plain memory copy, which holds only while the record
 * keeps the size and offsets asserted below.
 */
#include "OrvDyefadeDpi.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvScanNumber.h"

// The byte image is the record itself: the folder text, three words and
// fourteen floats, without padding, in both builds.
static_assert(sizeof(OrvDyefadeParams) == OrvDyefadeDpi::kByteSize, "the byte image is the record");
// The 4096-byte text ends where the switch begins; three 4-byte words then end at 4096 + 12 =
// 4108, and fourteen floats end at 4108 + 56 = 4164, the whole image. A field added or moved
// breaks these checks before it can break stored images.
static_assert(offsetof(OrvDyefadeParams, writeIntermediateImages) == 4096, "the switch follows the folder");
static_assert(offsetof(OrvDyefadeParams, SaturationThreshold) == 4108, "the floats from 4108");

namespace orv_dyefade_dpi {

const char *const kOrvDyefadeDpiFile = "src\\libDyefade.orvane\\OrvDyefadeDpi";

// Exact names, "name = value" with its blanks, a line that does not scan
// stops the file.
constexpr OrvLinePolicy kLines{"OrvDyefadeDpi", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                               OrvBadLine::refused};

// The float field of a name, or null.
float *floatField(OrvDyefadeParams &p, const char *name) {
  // Built anew on each call because its pointers lead into the record passed in. A new float
  // parameter needs an entry here, or its name in the file is passed over like an unknown one.
  const struct {
    const char *name;
    float *field;
  } fields[] = {{"SaturationThreshold", &p.SaturationThreshold},
                {"MinCheck", &p.MinCheck},
                {"CitrasOption", &p.CitrasOption},
                {"CitrasScalar", &p.CitrasScalar},
                {"ScaleBlackOffset", &p.ScaleBlackOffset},
                {"ScaleWhiteGain", &p.ScaleWhiteGain},
                {"ScaleGammaCorrection", &p.ScaleGammaCorrection},
                {"AimPopulationMean", &p.AimPopulationMean},
                {"UpperClipXvalue", &p.UpperClipXvalue},
                {"WhiteCalibrationScalar", &p.WhiteCalibrationScalar},
                {"Dmin", &p.Dmin},
                {"GammaScale", &p.GammaScale},
                {"BrightnessScale", &p.BrightnessScale},
                {"XIncrementalValue", &p.XIncrementalValue}};
  for (const auto &f : fields)
    if (std::strcmp(name, f.name) == 0) return f.field;
  return nullptr;
}

// False for a value that does not read.
bool scanField(OrvDyefadeParams &p, const char *name, const char *value) {
  if (std::strcmp(name, "writeIntermediateImages") == 0) {
    // Only the first character decides: "0" and "01" give 0, while other text, an empty value
    // included, gives 1.
    p.writeIntermediateImages = value[0] == '0' ? 0 : 1;
    return true;
  }
  if (std::strcmp(name, "intermediateImageDir") == 0) {
    // strncpy fills the rest of the field with zeros after a shorter text, so no older folder name
    // lingers in the byte image. A text of 4096 characters or more is cut to 4095.
    std::strncpy(p.intermediateImageDir, value, OrvDyefadeParams::kDirSize - 1);
    p.intermediateImageDir[OrvDyefadeParams::kDirSize - 1] = '\0';
    return true;
  }
  float *field = floatField(p, name);
  // An unknown name counts as read, so the file goes on; only a known float whose text does not
  // scan gives false and ends in the line error.
  return field == nullptr || orvScanNumber(value, *field);
}

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvDyefadeDpiFile, __LINE__);
}

}  // namespace orv_dyefade_dpi

using orv_dyefade_dpi::kOrvDyefadeDpiFile;

OrvDyefadeDpi::OrvDyefadeDpi() = default;
// The base part is default-constructed, not copied, so the status has to be carried over by hand.
OrvDyefadeDpi::OrvDyefadeDpi(const OrvDyefadeDpi &other) : OrvDPI(), params(other.params) {
  setStatus(other.getError());
}
OrvDyefadeDpi::OrvDyefadeDpi(const std::string &path) { setStatus(readAscii(path)); }
OrvDyefadeDpi::~OrvDyefadeDpi() = default;

// Does not reset the record first: a second file read into the same object changes only the fields
// it names.
OrvErrorPtr OrvDyefadeDpi::readAscii(const std::string &path) {
  using orv_dyefade_dpi::kLines;
  return orvGuard({"OrvDyefadeDpi::readAscii", kOrvDyefadeDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, kLines, kOrvDyefadeDpiFile,
        [&](OrvLineReader &lines, const char *, const char *name, const char *value) -> OrvErrorPtr {
          if (orv_dyefade_dpi::scanField(params, name, value)) return OrvErrorPtr();
          return OrvLineReader::lineError(lines.lines(), path, kLines, kOrvDyefadeDpiFile, __LINE__);
        });
  });
}

std::ostream &OrvDyefadeDpi::print(std::ostream &stream) {
  return stream << "OrvDyefadeDpi " << static_cast<const void *>(this) << " :\n" << params << "\n";
}

OrvDPI *OrvDyefadeDpi::clone() { return new (std::nothrow) OrvDyefadeDpi(*this); }

OrvErrorPtr OrvDyefadeDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_dyefade_dpi::nullBuffer("OrvDyefadeDpi::copyToBytes");
  // The caller's buffer must have room for kByteSize bytes; no length is passed that could be
  // checked.
  std::memcpy(bytes, &params, kByteSize);
  return orvNoError;
}

OrvErrorPtr OrvDyefadeDpi::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return orv_dyefade_dpi::nullBuffer("OrvDyefadeDpi::initializeFromBytes");
  // Replaces every field at once, the three words included, and takes the numbers as they come.
  std::memcpy(&params, bytes, kByteSize);
  // The folder text always ends inside its field.
  params.intermediateImageDir[OrvDyefadeParams::kDirSize - 1] = '\0';
  return orvNoError;
}
