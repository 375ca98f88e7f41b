/*
 * Takes one parameter line at a time, with its name and value already separated, and writes the
 * value into the record behind `params`. storeSpecial is tried first, then the rows of kKeys,
 * where each row pairs a name with a form and a function that returns the field's untyped address.
 * The helpers report only whether a text read; scanOneLine turns that into `found`, the record's
 * errorCode and an error. Fields stored by earlier lines stay stored when a later line fails.
 */
#include "OrvContrastAdjustParameterReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "orvScanNumber.h"

namespace orv_contrast_adjust_parameter_reader {

const char *const kOrvContrastAdjustParameterReaderFile =
    "src\\libContrastAdjust.orvane\\OrvContrastAdjustParameterReader";

// `more` follows the full stop directly, so a caller brings its own leading space; `sourceLine` is
// the caller's __LINE__, not a line of the parameter file.
DroskErrorRef lineError(const char *function, int lineNumber, const char *more, std::int32_t sourceLine) {
  DroskErrorRef error(
      new DroskError(function, static_cast<std::uint32_t>(-1), kOrvContrastAdjustParameterReaderFile, sourceLine));
  error->appendMessage("Error on line " + std::to_string(lineNumber) + "." + more);
  return error;
}

// Plain comparisons depend on no locale and accept a negative char, which std::isspace does not.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first word of the value (it is at most one line long).
std::string valueWord(const char *value) {
  while (*value != '\0' && isBlank(*value)) ++value;
  // A blank value leaves `end` at `value` and gives an empty word.
  const char *end = value;
  while (*end != '\0' && !isBlank(*end)) ++end;
  return std::string(value, end);
}

// The line's text after its first "=".
const char *afterEquals(const char *line) {
  const char *equals = std::strchr(line, '=');
  // An empty text instead of null lets the callers scan the result without a check.
  return equals == nullptr ? "" : equals + 1;
}

// The pair is scanned into a local first, so `point` keeps its old numbers when the scan fails.
bool readPoint(const char *text, OrvContrastPoint &point) {
  std::int16_t both[2] = {};
  if (!orvScanNumbers(text, both)) return false;
  point.index = both[0];
  point.value = both[1];
  return true;
}

// The scan stores as it goes: a line with five numbers returns false with the first five slots
// already replaced. Slots from the eighth on are not touched.
bool readSlopes(const char *text, float *slots) {
  return std::sscanf(text, "%f %f %f %f %f %f %f", &slots[0], &slots[1], &slots[2], &slots[3], &slots[4], &slots[5],
                     &slots[6]) == 7;
}

bool readLong(const std::string &word, std::int32_t &number) { return orvScanNumber(word.c_str(), number); }

// The form decides which type store casts the field address to: std::string, int16, int32, float
// or a float array. A row whose form differs from its member's type would still compile.
enum class Form { text, shortNumber, longNumber, real, slopes };

struct Key {
  const char *name;
  Form form;
  void *(*field)(OrvContrastAdjustParams &);
};

// For a slope table this is the address of the whole array, which is also that of its first float,
// so the cast in store holds.
#define ORV_CONTRAST_FIELD(member) [](OrvContrastAdjustParams &p) -> void * { return &p.member; }

// Names are compared exactly, so they must arrive in lower case. The mode, midpoint, points and
// constraint switch are absent because storeSpecial handles them.
const Key kKeys[] = {
    {"key", Form::text, ORV_CONTRAST_FIELD(key)},
    {"version", Form::text, ORV_CONTRAST_FIELD(version)},
    {"maxvalue", Form::shortNumber, ORV_CONTRAST_FIELD(maxValue)},
    {"lutsize", Form::longNumber, ORV_CONTRAST_FIELD(lutSize)},
    {"lowinitialslope", Form::real, ORV_CONTRAST_FIELD(lowInitialSlope)},
    {"highinitialslope", Form::real, ORV_CONTRAST_FIELD(highInitialSlope)},
    {"lowincr", Form::real, ORV_CONTRAST_FIELD(lowIncr)},
    {"highincr", Form::real, ORV_CONTRAST_FIELD(highIncr)},
    {"allincr", Form::real, ORV_CONTRAST_FIELD(allIncr)},
    {"alowerminslope", Form::slopes, ORV_CONTRAST_FIELD(aLowerMinSlope)},
    {"alowermaxslope", Form::slopes, ORV_CONTRAST_FIELD(aLowerMaxSlope)},
    {"aupperminslope", Form::slopes, ORV_CONTRAST_FIELD(aUpperMinSlope)},
    {"auppermaxslope", Form::slopes, ORV_CONTRAST_FIELD(aUpperMaxSlope)},
    {"csgranularity", Form::longNumber, ORV_CONTRAST_FIELD(csGranularity)},
    {"csnsamples", Form::longNumber, ORV_CONTRAST_FIELD(csNSamples)},
    {"cslowerindex", Form::shortNumber, ORV_CONTRAST_FIELD(csLowerIndex)},
    {"csfixedindex", Form::shortNumber, ORV_CONTRAST_FIELD(csFixedIndex)},
    {"csupperindex", Form::shortNumber, ORV_CONTRAST_FIELD(csUpperIndex)},
};

#undef ORV_CONTRAST_FIELD

// Whether the line reads in the key's form; stores it when it does.
bool store(const Key &key, const char *line, const std::string &word, OrvContrastAdjustParams &params) {
  void *field = key.field(params);
  std::int32_t number = 0;
  switch (key.form) {
    case Form::text:
      *static_cast<std::string *>(field) = word;
      return true;
    case Form::shortNumber:
      return orvScanNumber(word.c_str(), *static_cast<std::int16_t *>(field));
    case Form::longNumber:
      // Read into a local, so a rejected word leaves the field as it was.
      if (!readLong(word, number)) return false;
      *static_cast<std::int32_t *>(field) = number;
      return true;
    case Form::real:
      // Only the start of the word must be a number: "1.5abc" stores 1.5.
      return std::sscanf(word.c_str(), "%f", static_cast<float *>(field)) == 1;
    case Form::slopes:
      // `word` holds just the first number, so the seven are read from the line itself.
      return readSlopes(afterEquals(line), static_cast<float *>(field));
  }
  return false;
}

// The special keys: a mode name or number, the midpoint, one more point, a
// switch. -1 when the line does not read, 1 when stored, 0 for another name.
int storeSpecial(const char *name, const char *line, const std::string &word, OrvContrastAdjustParams &params) {
  std::int32_t number = 0;
  if (std::strcmp(name, "userinputmode") == 0) {
    // The loop stays within the named modes because comparing a string with the null name of
    // another code would be undefined.
    for (std::int32_t mode = NO_USER_INPUT; mode <= OVERRIDE_WITH_POINT; ++mode) {
      if (word == orvContrastUserInputModeName(mode)) {
        params.userInputMode = mode;
        return 1;
      }
    }
    // A number is stored without a range check; one outside 0 … 4 is dumped as "Error!".
    if (!readLong(word, number)) return -1;
    params.userInputMode = number;
    return 1;
  }
  if (std::strcmp(name, "midpoint") == 0) return readPoint(afterEquals(line), params.midpoint) ? 1 : -1;
  if (std::strcmp(name, "points") == 0) {
    OrvContrastPoint point;
    if (!readPoint(afterEquals(line), point)) return -1;
    // Each such line appends, so the list keeps the file's order and its duplicates.
    params.points.push_back(point);
    return 1;
  }
  if (std::strcmp(name, "bconstrainslope") == 0) {
    if (word == "true" || word == "false") {
      params.bConstrainSlope = word == "true";
      return 1;
    }
    // Anything but the two exact words must read as a number, and 2 counts as true just as 1 does.
    if (!readLong(word, number)) return -1;
    params.bConstrainSlope = number != 0;
    return 1;
  }
  return 0;
}

}  // namespace orv_contrast_adjust_parameter_reader

using namespace orv_contrast_adjust_parameter_reader;

OrvContrastAdjustParameterReader::~OrvContrastAdjustParameterReader() = default;

DroskErrorRef OrvContrastAdjustParameterReader::scanOneLine(const char *line, int lineNumber, const char *name,
                                                           const char *value, int &found) {
  const std::string word = valueWord(value);
  int outcome = 0;
  try {
    outcome = storeSpecial(name, line, word, *params);
    // The test at the top ends the search once a special key or a row has answered; a name that
    // matches nothing runs through with 0.
    for (const Key &key : kKeys) {
      if (outcome != 0) break;
      if (std::strcmp(name, key.name) == 0) outcome = store(key, line, word, *params) ? 1 : -1;
    }
  } catch (const std::exception &) {
    // Only a list that cannot grow throws.
    found = -1;
    // This path leaves errorCode alone, unlike a rejected value below.
    DroskErrorRef error(new DroskError("OrvContrastAdjustParameterReader::scanOneLine", static_cast<std::uint32_t>(-1),
                                       kOrvContrastAdjustParameterReaderFile, __LINE__));
    error->appendMessage("Caught Exception");
    return error;
  }
  found = outcome;
  if (outcome >= 0) return DroskErrorRef();
  params->errorCode = static_cast<std::int16_t>(lineNumber);
  return lineError("OrvContrastAdjustParameterReader::scanOneLine", lineNumber, "", __LINE__);
}

DroskErrorRef OrvContrastAdjustParameterReader::scanManyLines(std::istream &, int lineNumber, const char *,
                                                             int &found) {
  // The stream is not read, since the line is refused whatever its name.
  found = -1;
  return lineError("OrvContrastAdjustParameterReader::scanManyLines", lineNumber,
                   " There are no multiple-line parameters.", __LINE__);
}

DroskErrorRef OrvContrastAdjustParameterReader::scanScalarParameter(const char *line, int lineNumber, const char *name,
                                                                   const char *value, int &taken) {
  return scanOneLine(line, lineNumber, name, value, taken);
}

DroskErrorRef OrvContrastAdjustParameterReader::scanVectorParameter(std::istream &stream, int lineNumber,
                                                                   const char *name, int &taken) {
  return scanManyLines(stream, lineNumber, name, taken);
}
