/*
 * Reads a mapping file into its key, version and selector, and gives the object out again as text
 * or bytes. The path constructors and initializeFromBytes go through readAscii, which loads the
 * file and passes the text to readText; after a "mapping" line the selector reads on from the same
 * stream. The byte form is just the path with its terminator, so rebuilding needs the file to be
 * readable again.
 */
#include "OrvMappingDpi.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "ParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace orv_mapping_dpi {

const char *const kOrvMappingDpiFile = "src/libCommon.orvane/OrvMappingDpi";
constexpr OrvMappingDpiForm kCommonForm{"OrvMappingDpi", true};

OrvErrorPtr fail(std::uint32_t code, const std::string &function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function.c_str(), message, kOrvMappingDpiFile, line);
}

// A callee's failure in this object's words: its code, "Failed in {...}".
OrvErrorPtr wrap(const OrvErrorPtr &inner, const std::string &function, std::int32_t line) {
  return fail(inner->getCode(), function, std::string("Failed in {") + inner->getMessage() + "}", line);
}

// `expected` is lower case.
bool nameIs(const char *word, const char *expected, bool inAnyCase) {
  // Only word is folded, and only its ASCII capitals: "Key" matches "key" in any case but not
  // exactly. Both strings must end together, so "keys" does not match "key".
  for (; *word != '\0' && *expected != '\0'; ++word, ++expected)
    if ((inAnyCase && *word >= 'A' && *word <= 'Z' ? *word | 0x20 : *word) != *expected) return false;
  return *word == '\0' && *expected == '\0';
}

}  // namespace orv_mapping_dpi

using orv_mapping_dpi::fail;

OrvMappingDpi::OrvMappingDpi(const std::string &filePath) : OrvMappingDpi(filePath, orv_mapping_dpi::kCommonForm) {}

// Only the address of form is kept, and copies share it, so it must outlive the objects that use
// it. The members are set before readAscii runs, because its error texts take their class name
// from form.
OrvMappingDpi::OrvMappingDpi(const std::string &filePath, const OrvMappingDpiForm &form) : path(filePath), form(&form) {
  setStatus(readAscii(filePath));
}

// Takes over what was already parsed instead of reading the file again, so a later change to the
// file does not reach the copy.
OrvMappingDpi::OrvMappingDpi(const OrvMappingDpi &other)
    : OrvDPI(),
      path(other.path),
      mappingKey(other.mappingKey),
      version(other.version),
      selector(other.selector),
      form(other.form) {
  setStatus(other.getError());
}

std::string OrvMappingDpi::functionOf(const char *operation) const {
  return std::string(form->className) + "::" + operation;
}

OrvMappingDpi::~OrvMappingDpi() = default;

OrvErrorPtr OrvMappingDpi::readAscii(const std::string &filePath) {
  const std::string function = functionOf("readAscii");
  return orvGuard({function.c_str(), orv_mapping_dpi::kOrvMappingDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    switch (orvReadTextFile(filePath, text)) {
      case OrvTextFileStatus::read:
        break;
      case OrvTextFileStatus::noSize:
        return fail(301, function, "Can't determine size of '" + filePath + "'.", __LINE__);
      case OrvTextFileStatus::cannotOpen:
        return fail(301, function, "Can't open '" + filePath + "'.", __LINE__);
      case OrvTextFileStatus::tooLarge:
        return fail(301, function, "The mapping DPI file, '" + filePath + "', is too large.", __LINE__);
      case OrvTextFileStatus::cannotRead:
        return fail(301, function, "Can't read '" + filePath + "'.", __LINE__);
    }
    // Set once the text is loaded: a file that cannot be read leaves the earlier path, while an
    // error in the selection text comes after the change.
    path = filePath;
    std::istringstream stream(text);
    return readText(stream, filePath);
  });
}

OrvErrorPtr OrvMappingDpi::readText(std::istream &stream, const std::string &filePath) {
  char line[ParameterReader::kLineBufferSize];
  char first[ParameterReader::kLineBufferSize];
  char second[ParameterReader::kLineBufferSize];
  int lineCount = 0;
  while (!stream.eof()) {
    // Unlike a parameter file, a last line without a line feed counts.
    stream.getline(line, sizeof line);
    ++lineCount;
    if (stream.bad())
      return fail(301, functionOf("readAscii"),
                  "Error on line " + std::to_string(lineCount) + " in '" + filePath + "'.", __LINE__);
    if (stream.fail()) {
      // Fail together with eof means nothing was left after the last line feed, which is a normal
      // end.
      if (stream.eof()) break;
      // A piece of an overlong line is dropped; the rest is the next line.
      stream.clear();
      continue;
    }
    if (ParameterReader::isSkippedLine(line)) continue;
    // The first word ends only at white space, so "key=x" is one word.
    const int words = std::sscanf(line, "%255s = %255s", first, second);
    const bool anyCase = form->namesInAnyCase;
    // Pairs with other names are ignored, and a repeated "key" or "version" line replaces the
    // earlier value.
    if (words == 2) {
      if (orv_mapping_dpi::nameIs(first, "key", anyCase)) mappingKey = second;
      if (orv_mapping_dpi::nameIs(first, "version", anyCase)) version = second;
      continue;
    }
    // A line of blanks alone scans no word and is passed over. "mapping =" scans as one word,
    // since nothing follows the "=", so the form that print writes also starts the selection text.
    if (words != 1) continue;
    // One word ends the header; only "mapping" goes on to the selection text.
    if (!orv_mapping_dpi::nameIs(first, "mapping", anyCase)) return orvNoError;
    // The stream stands just after the "mapping" line, so the selector must be given this same
    // stream and nothing may be read in between.
    const OrvErrorPtr error = selector.init(stream);
    if (error != orvNoError) return orv_mapping_dpi::wrap(error, functionOf("readAscii"), __LINE__);
    return orvNoError;
  }
  // A file without a "mapping" line is no error; the selector is then left untouched.
  return orvNoError;
}

std::ostream &OrvMappingDpi::print(std::ostream &stream) {
  stream << "# " << form->className << ":\n# path = " << path << "\nkey = " << mappingKey << "\nversion = " << version
         << "\nmapping =\n";
  return stream << selector;
}

// Copying the strings and the selector may throw; that becomes a null result, which the caller has
// to check.
OrvDPI *OrvMappingDpi::clone() {
  try {
    return new OrvMappingDpi(*this);
  } catch (...) {
    return nullptr;
  }
}

// The caller must provide byteSize() bytes: a path of 5 characters takes 6 with its terminator.
OrvErrorPtr OrvMappingDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr) return fail(105, functionOf("copyToBytes"), "pBytes parameter is NULL", __LINE__);
  std::memcpy(bytes, path.c_str(), path.size() + 1);
  return orvNoError;
}

OrvErrorPtr OrvMappingDpi::initializeFromBytes(const void *bytes) {
  const std::string function = functionOf("initializeFromBytes");
  if (bytes == nullptr) return fail(105, function, "pBytes parameter is NULL", __LINE__);
  try {
    // bytes must hold a terminated path, as copyToBytes writes it. Building the string from it can
    // throw, hence the surrounding try.
    const OrvErrorPtr error = readAscii(static_cast<const char *>(bytes));
    if (error != orvNoError) return orv_mapping_dpi::wrap(error, function, __LINE__);
    return orvNoError;
  } catch (...) {
    return fail(1, function, "Caught exception.", __LINE__);
  }
}

std::uint32_t OrvMappingDpi::byteSize() { return static_cast<std::uint32_t>(path.size() + 1); }
