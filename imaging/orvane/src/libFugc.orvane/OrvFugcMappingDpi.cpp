/*
 * Reads a text file of film and contrast lines into an OrvFugcMapping and adds a key and a version
 * to it. Each line is split into a name and its words, checked here for form, and then handed to
 * the mapping, which applies its own range rules. In the byte image the two texts come first and
 * the mapping's image follows directly, so both directions compute the same offset. Reading does
 * not run the mapping's verify, so a missing default film or table goes unreported here.
 */
#include "OrvFugcMappingDpi.h"

#include <cstdio>
#include <new>

#include "FugcFileReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "fugcMessageOf.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fugc_mapping_dpi {

const char *const kOrvFugcMappingDpiFile = "src\\libFugc.orvane\\OrvFugcMappingDpi";

// "X" or "x" (-1: not given) or a signed 16-bit number.
bool toCode(const std::string &word, std::int32_t &code) {
  // X and a written -1 give the same code. Other negative numbers pass this test and are refused
  // later by constructKey.
  if (word == "X" || word == "x") {
    code = -1;
    return true;
  }
  return FugcFileReader::toInteger(word, -32768, 32767, code);
}

// A contrast word: a number not below 0.
bool toContrast(const std::string &word, float &contrast) {
  float read = 0.0f;
  // sscanf stops at the first character that does not fit, so "1.5abc" reads as 1.5. The negated
  // comparison refuses NaN along with negative numbers.
  if (std::sscanf(word.c_str(), "%f", &read) != 1 || !(read >= 0.0f)) return false;
  contrast = read;
  return true;
}

std::string inBraces(const OrvErrorPtr &error) { return "{ " + fugcMessageOf(error) + " }"; }

}  // namespace orv_fugc_mapping_dpi

OrvFugcMappingDpi::OrvFugcMappingDpi() = default;
OrvFugcMappingDpi::OrvFugcMappingDpi(const std::string &path) { setStatus(readAscii(path)); }
OrvFugcMappingDpi::OrvFugcMappingDpi(const OrvFugcMappingDpi &other)
    : OrvDPI(other), version(other.version), mapping(other.mapping) {
  setStatus(other.getError());
}
OrvFugcMappingDpi::~OrvFugcMappingDpi() = default;

OrvErrorPtr OrvFugcMappingDpi::readAscii(const std::string &path) {
  FugcFileReader file(path, orvFugcMappingLines);
  if (OrvErrorPtr error = file.open(kFileLimit, "mapping"); error != orvNoError) return error;
  // The first bad line ends the reading, and entries inserted before it stay. A line with a name
  // not handled below is passed over without an error.
  while (file.next()) {
    std::string name, value;
    if (!file.split(name, value)) return file.badLine("", __LINE__);
    const std::vector<std::string> words = FugcFileReader::words(file.rest());
    if (name == "key") {
      key = value;
    } else if (name == "version") {
      version = value;
    } else if (name == "film") {
      // The words are Dx1, Dx2, Iso and contrast, in the column order that the mapping prints;
      // further words are ignored.
      if (words.size() < 4) return file.badLine("", __LINE__);
      float contrast = 0.0f;
      if (!orv_fugc_mapping_dpi::toContrast(words[3], contrast))
        return file.badLine(" Illegal Film to Contrast entry (Contrast = '" + words[3] + "').", __LINE__);
      std::int32_t codes[3];
      const char *const labels[3] = {" Dx1 = '", " Dx2 = '", " Iso = '"};
      for (int i = 0; i < 3; ++i)
        if (!orv_fugc_mapping_dpi::toCode(words[i], codes[i]))
          return file.badLine(labels[i] + words[i] + "'.", __LINE__);
      // Without this test a line such as "X 4 400" would go in by speed and its Dx2 would be lost
      // silently.
      if (codes[0] == -1 && codes[1] != -1) return file.badLine(" Dx2 must be 'X' if Dx1 is 'X'.", __LINE__);
      // "X X 400" is the form stored by speed, under -400. "X X X" takes the DX path and becomes
      // the default film, and "115 4 400" is stored by DX code with its Iso unused.
      const OrvErrorPtr inserted = codes[0] != -1 || codes[2] == -1
                                       ? mapping.insertContrastMapping(codes[0], codes[1], contrast)
                                       : mapping.insertContrastMappingOfSpeed(codes[2], contrast);
      if (inserted != orvNoError) return file.badLine(orv_fugc_mapping_dpi::inBraces(inserted), __LINE__);
    } else if (name == "contrast") {
      if (words.size() < 2) return file.badLine("", __LINE__);
      float contrast = 0.0f;
      if (!orv_fugc_mapping_dpi::toContrast(words[0], contrast))
        return file.badLine(" Illegal Contrast to Lut entry (Contrast = '" + words[0] + "').", __LINE__);
      const OrvErrorPtr inserted = mapping.insert(contrast, words[1]);
      if (inserted != orvNoError) return file.badLine(orv_fugc_mapping_dpi::inBraces(inserted), __LINE__);
    }
  }
  return orvNoError;
}

std::ostream &OrvFugcMappingDpi::print(std::ostream &stream) {
  stream << "# OrvFugcMappingDpi:\nkey = " << key << "\nversion = " << version << "\n";
  return mapping.print(stream);
}

OrvDPI *OrvFugcMappingDpi::clone() {
  try {
    // nothrow covers the object's own allocation, while copying the strings and maps can still
    // throw, so the catch is needed too.
    return new (std::nothrow) OrvFugcMappingDpi(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvFugcMappingDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFugcMappingDpi::copyToBytes", "pBytes parameter is NULL",
                            orv_fugc_mapping_dpi::kOrvFugcMappingDpiFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(key).text(version);
  // The mapping gets a raw address, not the writer's position, so the offset is worked out again:
  // both texts plus their two NULs, or 5 for "ab" and "1".
  return mapping.copyToBytes(static_cast<char *>(bytes) + key.size() + version.size() + 2);
}

OrvErrorPtr OrvFugcMappingDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFugcMappingDpi::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", orv_fugc_mapping_dpi::kOrvFugcMappingDpiFile,
                            __LINE__);
  return orvGuardPlain({function, orv_fugc_mapping_dpi::kOrvFugcMappingDpiFile, __LINE__}, false, [&] {
    OrvBytesIn in(bytes);
    in.text(key).text(version);
    // The offset depends on the sizes of the texts just read, so they must be taken before this
    // call.
    return mapping.initializeFromBytes(static_cast<const char *>(bytes) + key.size() + version.size() + 2);
  });
}

std::uint32_t OrvFugcMappingDpi::byteSize() {
  return static_cast<std::uint32_t>(key.size() + version.size() + 2) + mapping.byteSize();
}
