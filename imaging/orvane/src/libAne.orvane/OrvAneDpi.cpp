/*
 * Loads the estimator's settings from a text file and carries them to and from a flat byte record.
 * readAscii goes over the same text three times, for the debug line, the key and the settings, and
 * each header pass rewinds the stream for the next. copyToBytes and initializeFromBytes must
 * handle the same fields in the same order, and byteSize must agree with both. A failed load is
 * kept as the object's status.
 */
#include "OrvAneDpi.h"

#include <new>
#include <sstream>
#include <vector>

#include "AneParameterReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvDump.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_ane_dpi {

const char *const kOrvAneDpiFile = "src\\libAne.orvane\\OrvAneDpi";

// Two NULs, the flag and the settings record.
constexpr std::uint32_t kFixedSize = 2 + 1 + 104;

// The header lines are scanned in pieces of at most this many characters.
constexpr std::size_t kHeaderLine = 1024;

// Only the letters a to z of the word are raised, so the second argument must be given in
// capitals. "Key" matches "KEY", but "KEYS" does not, because both must end together.
bool sameWord(const std::string &word, const char *upper) {
  std::size_t i = 0;
  for (; i < word.size() && upper[i] != '\0'; ++i) {
    const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
    if (c != upper[i]) return false;
  }
  return i == word.size() && upper[i] == '\0';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string> tokens(const std::string &line) {
  std::vector<std::string> words;
  std::istringstream split(line);
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

// The next header piece of the stream; false at its end.
bool nextLine(std::istream &stream, std::string &line) {
  // A longer line is cut to its first 1024 characters; the rest is dropped, as getline has already
  // consumed it.
  if (!std::getline(stream, line)) return false;
  if (line.size() > kHeaderLine) line.resize(kHeaderLine);
  return true;
}

void rewind(std::istream &stream) {
  // A scan that ran to the end leaves the stream in a failed state in which seekg does nothing, so
  // the flags are cleared first.
  stream.clear();
  stream.seekg(0);
}

// The 17 integers of the record, in the order of the settings.
template <class Bytes, class Params>
void integers(Bytes &bytes, Params &p) {
  // Writing and reading both go through this list, which keeps their order in step. Moving an
  // entry changes the record's format for both.
  bytes.field(p.filterMode);
  bytes.field(p.filterSize);
  bytes.field(p.codeValueMin);
  bytes.field(p.codeValueMax);
  bytes.field(p.binWidth);
  bytes.field(p.codeValueBins);
  bytes.field(p.lastBin);
  bytes.field(p.resMin);
  bytes.field(p.resMax);
  bytes.field(p.resBins);
  bytes.field(p.cWidth);
  bytes.field(p.nBands);
  bytes.field(p.minSamples);
  bytes.field(p.rowSampling);
  bytes.field(p.colSampling);
  bytes.field(p.minMajorDim);
  bytes.field(p.minNumImages);
}

}  // namespace orv_ane_dpi

using orv_ane_dpi::kOrvAneDpiFile;

OrvAneDpi::OrvAneDpi() = default;

OrvAneDpi::OrvAneDpi(const std::string &path) { setStatus(readAscii(path)); }

OrvAneDpi::OrvAneDpi(const OrvAneDpi &other) : OrvDPI(other) {
  // A failed DPI passes on its status; its key and settings are not copied and stay at their
  // defaults.
  if (const OrvErrorPtr status = other.getError(); status != orvNoError) {
    setStatus(status);
    return;
  }
  dpiKey = other.dpiKey;
  params = other.params;
}

OrvAneDpi::~OrvAneDpi() = default;

void OrvAneDpi::parseDebug(std::istream &stream) {
  using namespace orv_ane_dpi;
  std::string line;
  // The debug line is optional, and without one the flag and key stay as they are. "Debug = on
  // trace1" sets the key to "trace1" and the flag to true. The name ends at a blank or at the
  // equals sign, so "debug=on trace1" works too.
  while (nextLine(stream, line)) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') continue;
    const std::size_t equals = line.find('=', at);
    if (equals == std::string::npos) continue;
    std::size_t end = at;
    while (end < equals && !isBlank(line[end])) ++end;
    if (!sameWord(line.substr(at, end - at), "DEBUG")) continue;
    const std::vector<std::string> words = tokens(line.substr(equals + 1));
    // A line with nothing after the equals sign does not end the search. One with any word there
    // does, even if that word is neither ON nor OFF.
    if (words.empty()) continue;
    const bool on = sameWord(words[0], "ON");
    if ((on || sameWord(words[0], "OFF")) && words.size() > 1) {
      setKey(words[1]);
      setFlag(on);
    }
    break;
  }
  rewind(stream);
}

OrvErrorPtr OrvAneDpi::parseDpiKey(std::istream &stream) {
  using namespace orv_ane_dpi;
  const char *const function = "OrvAneDpi::parseDpiKey";
  std::string line;
  // Starting from the error means that reaching the end without a KEY line needs no further test.
  OrvErrorPtr result =
      OrvError::create(8, function, "DPI does not contain required KEY = <value>", kOrvAneDpiFile, __LINE__);
  while (nextLine(stream, line)) {
    const std::vector<std::string> words = tokens(line);
    if (words.empty() || words[0][0] == '#' || !sameWord(words[0], "KEY")) continue;
    // The line is split at blanks and the third word is the key: "KEY = 12" gives "12", while "KEY
    // =" has two words and is a syntax error. Words after the third are ignored.
    if (words.size() < 3) {
      result = OrvError::create(8, function, "Syntax error reading DPI key", kOrvAneDpiFile, __LINE__);
    } else {
      dpiKey = words[2];
      result = orvNoError;
    }
    break;
  }
  rewind(stream);
  return result;
}

OrvErrorPtr OrvAneDpi::readAscii(const std::string &path) {
  const char *const function = "OrvAneDpi::readAscii";
  return orvGuard({function, kOrvAneDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, function, "Unable to open '" + path + "'.", kOrvAneDpiFile, __LINE__);
    std::istringstream stream(text);
    parseDebug(stream);
    if (OrvErrorPtr error = parseDpiKey(stream); error != orvNoError) {
      orvAddContext(error, function, ("Error in " + path).c_str(), kOrvAneDpiFile, __LINE__);
      return error;
    }
    // The settings go into a local object, so a file that fails to read or breaks a rule leaves
    // params untouched. The key and the debug pair are already set by then.
    AneParams read;
    AneParameterReader reader(&read);
    DroskErrorRef error = reader.read(stream);
    // The result can be dropped because isValid fills the error exactly when it fails, and the
    // next test looks at that. After a reading error it is not run, so the first message survives.
    if (error.isNull()) read.isValid(error);
    if (!error.isNull())
      return OrvError::createFromString(8, function, "Error in " + path + " {" + error->getMessage() + "}",
                                        kOrvAneDpiFile, __LINE__);
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvAneDpi::print(std::ostream &stream) {
  stream << "OrvAneDpi:\n";
  stream << "  key = " << dpiKey << "\n";
  stream << "  Debug = " << (getFlag() ? "ON" : "OFF") << "  " << getKey() << "\n";
  params.print(stream, orvGetDumpLevel());
  return stream;
}

OrvDPI *OrvAneDpi::clone() {
  try {
    // The non-throwing new covers the allocation of the object only; copying its strings can still
    // throw, which the catch turns into null as well. Callers must expect null.
    return new (std::nothrow) OrvAneDpi(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvAneDpi::copyToBytes(void *bytes) {
  const char *const function = "OrvAneDpi::copyToBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvAneDpiFile, __LINE__);
  try {
    // No length is passed, so the caller must provide at least byteSize() bytes.
    OrvBytesOut out(bytes);
    out.text(getKey()).put(static_cast<std::uint8_t>(getFlag() ? 1 : 0)).text(dpiKey);
    // The record's first eight bytes carry nothing.
    out.put(std::uint64_t{0}).put(params.alpha).put(params.scaleFactor).put(params.tau);
    out.put(static_cast<std::uint8_t>(params.correctForFilter)).put(static_cast<std::uint8_t>(params.useMasking));
    // The zero byte rounds the three flags up to four bytes, so the integers start at byte 36 of
    // the record: 8 + 3 x 8 + 4.
    out.put(static_cast<std::uint8_t>(params.useAvg)).put(std::uint8_t{0});
    orv_ane_dpi::integers(out, params);
    return orvNoError;
  } catch (...) {
    return OrvError::create(105, function, "Caught exception.", kOrvAneDpiFile, __LINE__);
  }
}

OrvErrorPtr OrvAneDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvAneDpi::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvAneDpiFile, __LINE__);
  try {
    // The bytes must form a whole record as copyToBytes lays it down. Members are set as they are
    // read, so a failure midway leaves the earlier ones changed.
    OrvBytesIn in(bytes);
    std::string text;
    in.text(text);
    setKey(text);
    setFlag(in.next<std::uint8_t>() != 0);
    in.text(dpiKey);
    // Read and dropped so that the doubles after it are taken from the right place.
    in.next<std::uint64_t>();
    in.take(params.alpha).take(params.scaleFactor).take(params.tau);
    params.correctForFilter = in.next<std::uint8_t>() != 0;
    params.useMasking = in.next<std::uint8_t>() != 0;
    params.useAvg = in.next<std::uint8_t>() != 0;
    in.next<std::uint8_t>();
    orv_ane_dpi::integers(in, params);
    return orvNoError;
  } catch (...) {
    return OrvError::create(105, function, "Caught exception.", kOrvAneDpiFile, __LINE__);
  }
}

std::uint32_t OrvAneDpi::byteSize() {
  // The record's 104 bytes are 8 unused, 24 for three doubles, 4 for the flags and 68 for 17
  // integers. A debug key of 2 characters and a DPI key of 5 give 2 + 5 + 107 = 114. A field added
  // to the record must be added to the fixed size too.
  return static_cast<std::uint32_t>(getKey().size() + dpiKey.size() + orv_ane_dpi::kFixedSize);
}
