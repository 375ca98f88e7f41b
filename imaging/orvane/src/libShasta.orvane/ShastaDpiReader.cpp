/*
 * Sorts each parameter line to its owner. A name is tried against the threshold table first, then
 * against "debug", and what is left goes to the embedded settings reader. Both readers write
 * straight into the same file object, so lines read before a failing one stay in force.
 */
#include "ShastaDpiReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "DroskError.h"
#include "OrvShastaDpi.h"
#include "orvWarning.h"
#include "orvDebugFolder.h"
#include "orvScanKey.h"
#include "shastaIsKey.h"

namespace shasta_dpi_reader {

const char *const kShastaDpiReaderFile = "src\\libShasta.orvane\\ShastaDpiReader";
const char *const kFunction = "ShastaDpiReader::scanOneLine";

// The caller passes its own __LINE__, so the error carries the place of the failed check and not
// of this helper.
DroskErrorRef failure(const std::string &text, std::int32_t line) {
  DroskErrorRef error(new DroskError(kFunction, static_cast<std::uint32_t>(-1), kShastaDpiReaderFile, line));
  error->appendMessage(text);
  return error;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The decimal value as the runtime's atoi reads it (blanks, a sign, digits;
// 0 when there are none), kept within 32 bits; `isNumber` tells whether
// any digit was read.
std::int32_t readInteger(const char *value, bool &isNumber) {
  char *end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value, &end, 10);
  // No digits leave `end` at the start of the value. "12abc" counts as a number and gives 12;
  // "abc" gives 0 with `isNumber` false.
  isNumber = end != value;
  // A value such as 3000000000 fits long long and is held at INT_MAX here; a plain cast would
  // change it.
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(number);
}

using Threshold = OrvNumberKey<OrvShastaParams, std::int32_t>;

// One list entry yields both the key text and the member pointer, so the two cannot drift apart;
// the entry's value is not used here.
#define ORV_SHASTA_THRESHOLD(name, value) {#name, &OrvShastaParams::name},
const Threshold kThresholds[] = {ORV_SHASTA_THRESHOLDS(ORV_SHASTA_THRESHOLD)};
#undef ORV_SHASTA_THRESHOLD

}  // namespace shasta_dpi_reader

using namespace shasta_dpi_reader;

// The embedded reader points into the object's own settings, so `dpi` must outlive this reader.
ShastaDpiReader::ShastaDpiReader(OrvShastaDpi *dpi) : dpi(dpi), paramsReader(&dpi->params) {}
ShastaDpiReader::~ShastaDpiReader() = default;

DroskErrorRef ShastaDpiReader::scanOneLine(const char *line, int lineNumber, const char *name, const char *value,
                                           int &found) {
  for (const Threshold &threshold : kThresholds) {
    if (!shastaIsKey(name, threshold.name)) continue;
    bool isNumber = false;
    dpi->params.*threshold.field = readInteger(value, isNumber);
    // The 0 is already stored at this point; the line still counts as found and reading goes on.
    if (!isNumber)
      orvWarning("Shasta parameter '" + std::string(name) + "' on line " + std::to_string(lineNumber) +
                 " is not a number; it reads as 0.");
    found = 1;
    return DroskErrorRef();
  }
  if (std::strcmp(name, "debug") != 0) return paramsReader.scanOneLine(line, lineNumber, name, value, found);
  std::istringstream words(value);
  std::string state;
  std::string folder;
  // Words end at white space, so a folder name containing a blank is cut there. Only the state is
  // lower-cased below; the folder keeps its case.
  words >> state >> folder;
  for (char &c : state) c = lower(c);
  // Set before the checks so that the early failure returns report -1; success overwrites it with
  // 1.
  found = -1;
  if (state == "on") {
    if (folder.empty()) return failure("Can't scan directory value for 'DEBUG'.", __LINE__);
    // Both folder checks come before the setters, so a refused line changes neither flag nor
    // folder.
    if (!orvDebugFolderIsSafe(folder))
      return failure("Debug folder '" + folder + "' must stay under the debug root.", __LINE__);
    dpi->setFlag(true);
    dpi->setKey(folder);
  } else if (state == "off") {
    dpi->setFlag(false);
  } else {
    return failure("Can't scan ON/OFF value for 'DEBUG'.", __LINE__);
  }
  found = 1;
  return DroskErrorRef();
}

DroskErrorRef ShastaDpiReader::scanScalarParameter(const char *line, int lineNumber, const char *name,
                                                   const char *value, int &taken) {
  return scanOneLine(line, lineNumber, name, value, taken);
}
