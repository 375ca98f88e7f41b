/*
 * Reads the button steps from a text file of name and value lines, and moves them to and from a
 * packed byte image. Reading writes straight into the members, so a name the file omits keeps the
 * value it had before, which for a new object is the default. A field added to the class has to be
 * carried through operator=, print, copyToBytes, initializeFromBytes and byteSize alike, since
 * each lists the fields by hand.
 */
#include "OrvColorAdjustDPI.h"

#include <cstdio>
#include <cstring>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_color_adjust_dpi {

const char *const kOrvColorAdjustDPIFile = "src\\libColorAdjust.orvane\\OrvColorAdjustDPI";

// Compares without regard to the case of A to Z, independently of the locale. The loop stops at
// the shorter name's end, and the last test then accepts only if both ended: "key" against "keys"
// compares NUL with 's' and fails.
bool sameName(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace orv_color_adjust_dpi

using orv_color_adjust_dpi::kOrvColorAdjustDPIFile;

OrvColorAdjustDPI::OrvColorAdjustDPI() = default;
OrvColorAdjustDPI::OrvColorAdjustDPI(float red, float green, float blue, float neutral)
    : redButtonValue(red), greenButtonValue(green), blueButtonValue(blue), neutralButtonValue(neutral) {}
OrvColorAdjustDPI::OrvColorAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvColorAdjustDPI::OrvColorAdjustDPI(const OrvColorAdjustDPI &other) : OrvDPI() { *this = other; }
OrvColorAdjustDPI::~OrvColorAdjustDPI() = default;

// The base's own key is not assigned here; fileKey is the separate text read from the file. The
// copy constructor and clone rely on this for everything they copy.
OrvColorAdjustDPI &OrvColorAdjustDPI::operator=(const OrvColorAdjustDPI &other) {
  if (this == &other) return *this;
  fileKey = other.fileKey;
  version = other.version;
  redButtonValue = other.redButtonValue;
  greenButtonValue = other.greenButtonValue;
  blueButtonValue = other.blueButtonValue;
  neutralButtonValue = other.neutralButtonValue;
  setStatus(other.getError());
  return *this;
}

OrvErrorPtr OrvColorAdjustDPI::readAscii(const std::string &path) {
  using orv_color_adjust_dpi::sameName;
  return orvGuard({"OrvColorAdjustDPI::readAscii", kOrvColorAdjustDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    bool own[3] = {false, false, false};
    // The shared step is only noted while reading and applied after the last line, so its place in
    // the file does not matter.
    bool shared = false;
    float colour = 0.0f;
    const OrvErrorPtr error = OrvLineReader::readNameValues(
        path, orvColorAdjustLines, kOrvColorAdjustDPIFile,
        [&](OrvLineReader &lines, const char *, const char *name, const char *value) {
          float *const colours[] = {&redButtonValue, &greenButtonValue, &blueButtonValue};
          const char *const colourNames[] = {"redButtonValue", "greenButtonValue", "blueButtonValue"};
          float *target = nullptr;
          for (int c = 0; c < 3; ++c)
            if (sameName(name, colourNames[c])) {
              target = colours[c];
              own[c] = true;
            }
          if (sameName(name, "neutralButtonValue")) target = &neutralButtonValue;
          if (sameName(name, "colorButtonValue")) {
            target = &colour;
            shared = true;
          }
          // Not a number field: key and version are kept as text, and other names are passed over
          // without an error.
          if (target == nullptr) {
            if (sameName(name, "key")) fileKey = value;
            if (sameName(name, "version")) version = value;
            return OrvErrorPtr();
          }
          // The value goes directly into the member, so steps read before a faulty line remain
          // changed although the error is returned. Text after a leading number is ignored by %f.
          if (std::sscanf(value, "%f", target) != 1)
            return OrvLineReader::lineError(lines.lines(), path, orvColorAdjustLines, kOrvColorAdjustDPIFile, __LINE__);
          return OrvErrorPtr();
        });
    if (error != orvNoError) return error;
    float *const colours[] = {&redButtonValue, &greenButtonValue, &blueButtonValue};
    // With colorButtonValue = 30 and redButtonValue = 10, in either order, the steps become 10, 30
    // and 30. The neutral step is never filled from the shared one.
    for (int c = 0; c < 3; ++c)
      if (shared && !own[c]) *colours[c] = colour;
    return orvNoError;
  });
}

void OrvColorAdjustDPI::getButtonValues(float &red, float &green, float &blue, float &neutral) const {
  red = redButtonValue;
  green = greenButtonValue;
  blue = blueButtonValue;
  neutral = neutralButtonValue;
}

std::ostream &OrvColorAdjustDPI::print(std::ostream &stream) {
  return stream << "# OrvColorAdjustDPI " << static_cast<const void *>(this) << " :\n"
                << "  key = " << fileKey << "\n"
                << "  version = " << version << "\n"
                << "  redButtonValue = " << redButtonValue << "\n"
                << "  greenButtonValue = " << greenButtonValue << "\n"
                << "  blueButtonValue = " << blueButtonValue << "\n"
                << "  neutralButtonValue = " << neutralButtonValue << "\n";
}

OrvDPI *OrvColorAdjustDPI::clone() { return new OrvColorAdjustDPI(*this); }

OrvErrorPtr OrvColorAdjustDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvColorAdjustDPI::copyToBytes", "pBytes parameter is NULL", kOrvColorAdjustDPIFile,
                            __LINE__);
  // The buffer must have room for byteSize() bytes: both texts, their two NULs and 16 bytes of
  // floats. The order here must match initializeFromBytes, because the image carries no field
  // names or lengths.
  OrvBytesOut(bytes).text(fileKey).text(version).put(redButtonValue).put(greenButtonValue).put(blueButtonValue).put(
      neutralButtonValue);
  return orvNoError;
}

OrvErrorPtr OrvColorAdjustDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvColorAdjustDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvColorAdjustDPIFile, __LINE__);
  return orvGuard({"OrvColorAdjustDPI::initializeFromBytes", kOrvColorAdjustDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Each text ends at its NUL, and the next field starts right after it, so the bytes must be an
    // image laid out by copyToBytes.
    OrvBytesIn(bytes).text(fileKey).text(version).take(redButtonValue).take(greenButtonValue).take(blueButtonValue).take(
        neutralButtonValue);
    return orvNoError;
  });
}
