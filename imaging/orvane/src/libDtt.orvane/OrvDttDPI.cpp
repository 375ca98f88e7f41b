/*
 * Parses a debug-text parameter file into a table of entries and converts the result to a flat
 * byte image and back. readAscii fetches the whole text first, then goes through it line by line,
 * collecting each entry in a working copy until its END. copyToBytes and initializeFromBytes have
 * to keep to one field order, and byteSize has to match what copyToBytes writes, because the image
 * is written without a length to check against.
 */
#include "OrvDttDPI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_dtt_dpi {

const char *const kOrvDttDPIFile = "src\\libDtt.orvane\\OrvDttDPI";
const char *const kReadAscii = "OrvDttDPI::readAscii";

// Names are compared exactly, case included. A file that uses a condition absent from this list is
// refused, so a new one must be added here first.
const char *const kCalculations[] = {
    "AST_ON",         "ARF_ON",          "ARF_USED",         "CA_USED",         "CNA_ON",          "CNA_RATIO_SIG",
    "CNA_RATIO_LOW",  "DRA_ON",          "DRA_RATIO_SIG",    "DRA_RATIO_LOW",   "DYEFADE_ON",      "DF_RED_SIG",
    "DF_RED_SIG_LOW", "DF_GREEN_SIG",    "DF_GREEN_SIG_LOW", "DF_BLUE_SIG",     "DF_BLUE_SIG_LOW", "DF_RAW_MATRIX_SIG",
    "DF_NEU_OFF_SIG", "DF_NEU_GAIN_SIG", "DF_NEU_GAMMA_SIG", "DSBA_ON",         "DSBA_NEU_SIG",    "DSBA_NEU_SIG_LOW",
    "FALL_OFF_RAN",   "FLESH_SIG",       "FLESH_SIG_LOW",    "FUGC_ON",         "NRA_ON",          "NRA_USED",
    "PNR_USED",       "SRA_ON",          "SRA_NEU_SIG",      "SRA_NEU_SIG_LOW", "SRA_GAMMA_SIG",   "SRA_GAMMA_SIG_LOW",
    "TH_ON",          "TH_HIGH_AGGR",    "UCP_TH_CONFLICT"};

// At most `limit` characters of `text`.
std::string upTo(const std::string &text, std::size_t limit) { return text.substr(0, limit); }

// The words of a line after its second word, each followed by one blank.
std::string wordsAfterEquals(const char *line) {
  // Words are counted, so the equals sign has to stand alone as the second one: "descriptionOn =
  // Flash was used" gives "Flash was used " with a blank at the end. Runs of blanks shrink to one.
  std::vector<std::string> words;
  std::string word;
  for (const char *c = line;; ++c) {
    // The terminating zero takes the same branch as a blank, so the last word is stored before the
    // loop ends.
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  std::string text;
  // The blank after the last word keeps text from a following description line from running into
  // it.
  for (std::size_t i = 2; i < words.size(); ++i) text += words[i] + " ";
  return text;
}

// Writes a 16-bit length and then the characters without a terminator, so a text takes 2 + size
// bytes and must not exceed 32,767 characters.
void putText(OrvBytesOut &out, const std::string &text) {
  out.put(static_cast<std::int16_t>(text.size()));
  for (const char c : text) out.put(c);
}

// Replaces the old text. A length of zero or less reads no characters and gives an empty text.
void takeText(OrvBytesIn &in, std::string &text) {
  const auto length = in.next<std::int16_t>();
  text.clear();
  for (std::int16_t i = 0; i < length; ++i) text += in.next<char>();
}

}  // namespace orv_dtt_dpi

using orv_dtt_dpi::kOrvDttDPIFile;

OrvDttDPI::OrvDttDPI() = default;
OrvDttDPI::OrvDttDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvDttDPI::OrvDttDPI(const OrvDttDPI &other)
    : OrvDPI(), version(other.version), fileKey(other.fileKey), params(other.params) {
  // The base part is built anew, so the error has to be carried over by hand; otherwise a copy of
  // a failed read would lose it.
  setStatus(other.getError());
}
OrvDttDPI::~OrvDttDPI() = default;

bool OrvDttDPI::isCalculation(const std::string &value) {
  for (const char *known : orv_dtt_dpi::kCalculations)
    if (value == known) return true;
  return false;
}

// The remainder 3 marks a digit's top bit: 14 % 4 is 2 and passes, 11 % 4 is 3 and fails. With
// those bits clear, each hexadecimal digit stays between 0 and 7.
bool OrvDttDPI::isBitNumber(std::int32_t bit) { return bit >= 0 && bit <= 14 && bit % 4 != 3; }

OrvErrorPtr OrvDttDPI::readAscii(const std::string &path) {
  using namespace orv_dtt_dpi;
  return orvGuard({kReadAscii, kOrvDttDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Only the entries are reset. version and fileKey keep earlier values unless the file sets
    // them, and entries read before a refused line remain, so callers must go by the returned
    // error.
    params.entries.clear();
    std::string text;
    if (OrvErrorPtr error = OrvLineReader::readParameterFile(path, orvDttLines, kOrvDttDPIFile, text); error)
      return error;
    std::istringstream stream(text);
    OrvLineReader lines(stream, orvDttLines);
    // The line count is read when the lambda is called, so the message names the line being parsed
    // at that moment.
    const auto refused = [&](const char *why, std::int32_t line) {
      return OrvError::createFromString(
          301, kReadAscii,
          "Error in line " + std::to_string(lines.lines()) + " of '" + path + "' during OrvDttDPI::readAscii()." + why,
          kOrvDttDPIFile, line);
    };
    char buffer[OrvLineReader::kLineBufferSize];
    char name[OrvLineReader::kLineBufferSize];
    char value[OrvLineReader::kLineBufferSize];
    OrvDttParam working;
    bool inside = false;
    for (;;) {
      const OrvLineReader::Result result = lines.next(buffer);
      if (result == OrvLineReader::Result::end) break;
      if (result == OrvLineReader::Result::broken)
        return OrvLineReader::readError(path, orvDttLines, kOrvDttDPIFile, __LINE__);
      std::size_t length = std::strlen(buffer);
      // Drops the carriage return of a CR LF line end, which would make the exact comparisons with
      // BEGIN and END below fail.
      if (length > 0 && buffer[length - 1] == '\r') buffer[--length] = '\0';
      const char *line = buffer;
      while (*line == ' ' || *line == '\t') ++line;
      if (*line == '\0' || *line == '#' || *line == '*') continue;
      if (std::strcmp(line, "BEGIN") == 0) {
        // A fresh entry matters because descriptions are appended to what is already there;
        // without it, text from the previous entry would carry on.
        working = OrvDttParam();
        inside = true;
        continue;
      }
      if (std::strcmp(line, "END") == 0) {
        // An entry joins the table only here, so one that never reaches its END is left out.
        params.entries.push_back(working);
        inside = false;
        continue;
      }
      // A line that cannot be split into name and value is passed over, not refused.
      if (!OrvLineReader::scanNameValue(line, orvDttLines, name, value)) continue;
      const std::string key = name;
      // key and version are tested before the check for being inside an entry, so they may stand
      // anywhere. They are cut to 255 characters to leave room for a closing zero in their
      // 256-byte fields.
      if (key == "key") {
        fileKey = upTo(value, kFieldSize - 1);
      } else if (key == "version") {
        version = upTo(value, kFieldSize - 1);
      } else if (!inside) {
        return refused("  The Dtt dpi is not in proper form. ", __LINE__);
      } else if (key == "path") {
        working.pathName = upTo(value, OrvDttParam::kTextLimit);
      } else if (key == "calculation") {
        if (!isCalculation(value)) return refused("  Calculation value is invalid. ", __LINE__);
        working.calculation = value;
      } else if (key == "bit") {
        int bit = -1;
        char rest = '\0';
        // The extra %c catches trailing characters: "12" converts one item and is accepted, "12x"
        // converts two and is refused, "x" converts none and is refused.
        if (std::sscanf(value, "%d%c", &bit, &rest) != 1 || !isBitNumber(bit))
          return refused("  Bit value is invalid. ", __LINE__);
        working.bitNumber = bit;
      } else if (key == "descriptionOn" || key == "descriptionOff") {
        std::string &description = key == "descriptionOn" ? working.descriptionOn : working.descriptionOff;
        // A description gathered from several lines keeps its first 255
        // characters, which the byte image carries whole.
        description = upTo(description + wordsAfterEquals(line), OrvDttParam::kTextLimit);
      } else {
        // Unknown names inside an entry are refused too, so a misspelt one is reported instead of
        // silently dropped.
        return refused("  The Dtt dpi is not in proper form. ", __LINE__);
      }
    }
    return orvNoError;
  });
}

std::ostream &OrvDttDPI::print(std::ostream &stream) {
  stream << "OrvDttDPI " << static_cast<const void *>(this) << " :\n";
  return params.print(stream) << "\n";
}

// The caller owns the copy.
OrvDPI *OrvDttDPI::clone() { return new OrvDttDPI(*this); }

std::uint32_t OrvDttDPI::byteSize() {
  // An empty table takes 2 * 256 + 2 = 514 bytes. Each entry adds 12, four 2-byte lengths and the
  // 4-byte bit number, plus its characters: texts of 10, 6, 5 and 0 characters make 33, so 547 in
  // all.
  std::size_t size = 2 * kFieldSize + 2;
  for (const OrvDttParam &entry : params.entries)
    size += 12 + entry.pathName.size() + entry.calculation.size() + entry.descriptionOn.size() +
            entry.descriptionOff.size();
  return static_cast<std::uint32_t>(size);
}

// The caller provides at least byteSize() bytes, taken after the last change to the entries or
// texts.
OrvErrorPtr OrvDttDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvDttDPI::copyToBytes", "pBytes parameter is NULL", kOrvDttDPIFile, __LINE__);
  auto *at = static_cast<unsigned char *>(bytes);
  // Clearing both fields first gives each text its closing zero, since at most 255 characters are
  // copied, and leaves no stale bytes behind it.
  std::memset(at, 0, 2 * kFieldSize);
  std::memcpy(at, version.data(), std::min(version.size(), kFieldSize - 1));
  std::memcpy(at + kFieldSize, fileKey.data(), std::min(fileKey.size(), kFieldSize - 1));
  OrvBytesOut out(at + 2 * kFieldSize);
  // The count is 16 bits wide, so the image can describe at most 32,767 entries.
  out.put(static_cast<std::int16_t>(params.entries.size()));
  for (const OrvDttParam &entry : params.entries) {
    orv_dtt_dpi::putText(out, entry.pathName);
    orv_dtt_dpi::putText(out, entry.calculation);
    out.put(entry.bitNumber);
    orv_dtt_dpi::putText(out, entry.descriptionOn);
    orv_dtt_dpi::putText(out, entry.descriptionOff);
  }
  return orvNoError;
}

OrvErrorPtr OrvDttDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvDttDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvDttDPIFile,
                            __LINE__);
  return orvGuard({"OrvDttDPI::initializeFromBytes", kOrvDttDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    const auto *at = static_cast<const char *>(bytes);
    // The search for the end stops after 255 characters, so a field without a zero does not run on
    // into the next one.
    version.assign(at, strnlen(at, kFieldSize - 1));
    fileKey.assign(at + kFieldSize, strnlen(at + kFieldSize, kFieldSize - 1));
    OrvBytesIn in(at + 2 * kFieldSize);
    // The count and text lengths come from the image itself and no total size is passed in, so the
    // block must be a complete one as written by copyToBytes.
    const auto count = in.next<std::int16_t>();
    for (std::int16_t i = 0; i < count; ++i) {
      OrvDttParam entry;
      orv_dtt_dpi::takeText(in, entry.pathName);
      orv_dtt_dpi::takeText(in, entry.calculation);
      // The bit number is taken as it stands; OrvDttCapabilityImpl::checkParameters tests it when
      // a scene picks up the table.
      in.take(entry.bitNumber);
      orv_dtt_dpi::takeText(in, entry.descriptionOn);
      orv_dtt_dpi::takeText(in, entry.descriptionOff);
      params.entries.push_back(entry);
    }
    return orvNoError;
  });
}
