/*
 * Matches a parameter name against two tables, one for numbers and one for texts, and writes the
 * scanned value at the byte offset the table gives. scanScalarParameter is the entry that the base
 * class declares; it hands the line to scanOneLine and then reports whether the name was a key.
 * One key, minpeakdist, stands outside the tables because its value is scaled before it is stored.
 * With a null record the numbers are still scanned, and nothing is written.
 */
#include "SbaParameterReader.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "orvScanNumber.h"

namespace sba_parameter_reader {

const char *const kSbaParameterReaderFile = "src/libSba.orvane/SbaParameterReader";

// The shape of a numeric value: one 16-bit number, three of them, or one double.
enum class Form { one, three, real };

// The form decides how many bytes scanNumbers copies to the offset, and nothing checks it against
// the field's type. A key marked three must therefore name an array of three 16-bit numbers, and a
// key marked real must name a double.
struct NumericKey {
  const char *name;
  Form form;
  std::size_t offset;
};

// In the order the names are compared.
const NumericKey kNumericKeys[] = {
    {"fpa", Form::three, offsetof(SbaParams, fpa)},
    {"neu", Form::three, offsetof(SbaParams, neu)},
    {"neo", Form::three, offsetof(SbaParams, neo)},
    {"foson", Form::one, offsetof(SbaParams, fosOn)},
    {"usehistory", Form::one, offsetof(SbaParams, useHistory)},
    {"fmt", Form::one, offsetof(SbaParams, fmt)},
    {"dmd", Form::three, offsetof(SbaParams, dmd)},
    {"fpo", Form::three, offsetof(SbaParams, fpo)},
    {"pcls", Form::one, offsetof(SbaParams, pcls)},
    {"pcwf", Form::one, offsetof(SbaParams, pcwf)},
    {"ix_pcwf", Form::one, offsetof(SbaParams, ix_pcwf)},
    {"nonflashadj", Form::one, offsetof(SbaParams, nonFlashAdj)},
    {"cmm", Form::one, offsetof(SbaParams, cmm)},
    {"fog", Form::one, offsetof(SbaParams, fog)},
    {"fxr", Form::one, offsetof(SbaParams, fxr)},
    {"blk", Form::one, offsetof(SbaParams, blk)},
    {"bxr", Form::one, offsetof(SbaParams, bxr)},
    {"ll1", Form::one, offsetof(SbaParams, ll1)},
    {"ll2", Form::one, offsetof(SbaParams, ll2)},
    {"ll3", Form::one, offsetof(SbaParams, ll3)},
    {"mff", Form::one, offsetof(SbaParams, mff)},
    {"maxframestofos", Form::one, offsetof(SbaParams, maxFramesToFos)},
    {"splicepct", Form::one, offsetof(SbaParams, splicePct)},
    {"orderfpolowsatlimit", Form::one, offsetof(SbaParams, orderFpoLowSatLimit)},
    {"orderfpohighsatlimit", Form::one, offsetof(SbaParams, orderFpoHighSatLimit)},
    {"orderfpominweight", Form::one, offsetof(SbaParams, orderFpoMinWeight)},
    {"orderfpomaxweight", Form::one, offsetof(SbaParams, orderFpoMaxWeight)},
    {"orderfpouseexpandedsatlimit", Form::one, offsetof(SbaParams, orderFpoUseExpandedSatLimit)},
    {"minpeakheight", Form::one, offsetof(SbaParams, minPeakHeight)},
    {"neutralunderconstraint", Form::real, offsetof(SbaParams, neutralUnderConstraint)},
    {"neutraloverconstraint", Form::real, offsetof(SbaParams, neutralOverConstraint)},
    {"neutralbutton", Form::one, offsetof(SbaParams, neutralButton)},
    {"neutralbalancepoint", Form::one, offsetof(SbaParams, neutralBalancePoint)},
    {"writedebugimages", Form::one, offsetof(SbaParams, writeDebugImages)},
    {"usedmd", Form::one, offsetof(SbaParams, useDMD)},
    {"mindmin", Form::three, offsetof(SbaParams, minDmin)},
};

// The offset must name a field of kTextSize bytes, because copyText limits itself by that size
// alone.
struct TextKey {
  const char *name;
  std::size_t offset;
};

// Names are in lower case here as in the numeric table, since strcmp tells cases apart.
const TextKey kTextKeys[] = {
    {"pcode", offsetof(SbaParams, pcode)},         {"sfstable", offsetof(SbaParams, sfsTable)},
    {"debugdir", offsetof(SbaParams, debugDir)},   {"version", offsetof(SbaParams, version)},
    {"key", offsetof(SbaParams, key)},             {"scannername", offsetof(SbaParams, scannerName)},
};

// Builds an error with code -1 that names the key, for example: Can't scan value for 'fpa'.
DroskErrorRef cannotScan(const char *function, const char *name, std::int32_t line) {
  DroskErrorRef error(new DroskError(function, static_cast<std::uint32_t>(-1), kSbaParameterReaderFile, line));
  error->appendMessage(std::string("Can't scan value for '") + name + "'.");
  return error;
}

char *fieldOf(SbaParams *params, std::size_t offset) { return reinterpret_cast<char *>(params) + offset; }

// Whether the value holds the key's numbers; stores them when a record is
// attached.
bool scanNumbers(const NumericKey &key, const char *value, SbaParams *params) {
  // Values are scanned into locals first, so a value that fails leaves the record's field as it
  // was.
  std::int16_t shorts[3] = {};
  double real = 0.0;
  switch (key.form) {
    case Form::one:
      if (!orvScanNumber(value, shorts[0])) return false;
      if (params != nullptr) std::memcpy(fieldOf(params, key.offset), shorts, sizeof(std::int16_t));
      return true;
    case Form::three:
      if (!orvScanNumbers(value, shorts)) return false;
      if (params != nullptr) std::memcpy(fieldOf(params, key.offset), shorts, sizeof shorts);
      return true;
    case Form::real:
      // Text after the number is accepted: "0.5 x" scans as 0.5. An empty value gives no
      // conversion and fails.
      if (std::sscanf(value, "%lf", &real) != 1) return false;
      if (params != nullptr) std::memcpy(fieldOf(params, key.offset), &real, sizeof real);
      return true;
  }
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The value from its first non-blank character to its last (so a file
// saved with CR LF names what one saved with LF names), cut to what the
// field holds.
void copyText(char *field, const char *value) {
  while (*value != '\0' && isBlank(*value)) ++value;
  // Measured after the leading blanks are skipped; a value of blanks alone has length 0 and stores
  // an empty text.
  std::size_t length = std::strlen(value);
  while (length > 0 && isBlank(value[length - 1])) --length;
  // The cut comes after trimming and leaves one byte for the terminating zero, so 200 characters
  // become 127.
  if (length > SbaParams::kTextSize - 1) length = SbaParams::kTextSize - 1;
  std::memcpy(field, value, length);
  field[length] = '\0';
}

// Must know the same names as scanOneLine. A key handled only there would be stored, yet reported
// to the caller as not taken.
bool isKey(const char *name) {
  for (const NumericKey &key : kNumericKeys)
    if (std::strcmp(name, key.name) == 0) return true;
  for (const TextKey &key : kTextKeys)
    if (std::strcmp(name, key.name) == 0) return true;
  return std::strcmp(name, "minpeakdist") == 0;
}

}  // namespace sba_parameter_reader

SbaParameterReader::~SbaParameterReader() = default;

DroskErrorRef SbaParameterReader::scanOneLine(const char *name, const char *value, int) {
  using namespace sba_parameter_reader;
  for (const NumericKey &key : kNumericKeys) {
    if (std::strcmp(name, key.name) != 0) continue;
    if (!scanNumbers(key, value, params)) return cannotScan("SbaParameterReader::scanParameterT", name, __LINE__);
    return DroskErrorRef();
  }
  for (const TextKey &key : kTextKeys) {
    if (std::strcmp(name, key.name) != 0) continue;
    // A text has no form to check, so these keys cannot fail.
    if (params != nullptr) copyText(fieldOf(params, key.offset), value);
    return DroskErrorRef();
  }
  // The file gives ten times the stored unit. The division drops the remainder, so 127 is stored
  // as 12 and -15 as -1.
  if (std::strcmp(name, "minpeakdist") == 0) {
    std::int16_t tenfold = 0;
    if (!orvScanNumber(value, tenfold)) return cannotScan("SbaParameterReader::scanOneLine", name, __LINE__);
    if (params != nullptr) params->minPeakDist = static_cast<std::int16_t>(tenfold / 10);
  }
  // An unknown name is no error here; scanScalarParameter tells it apart through isKey.
  return DroskErrorRef();
}

DroskErrorRef SbaParameterReader::scanScalarParameter(const char *, int lineNumber, const char *name,
                                                      const char *value, int &taken) {
  DroskErrorRef error = scanOneLine(name, value, lineNumber);
  // -1 for a known key whose value does not scan, 1 for a key that was accepted, 0 for a name that
  // is no key.
  taken = !error.isNull() ? -1 : sba_parameter_reader::isKey(name) ? 1 : 0;
  return error;
}
