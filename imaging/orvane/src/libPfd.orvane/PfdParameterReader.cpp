#include "PfdParameterReader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace pfd_parameter_reader {

const char *const kPfdParameterReaderFile = "src\\libPfd.orvane\\PfdParameterReader";

DroskErrorRef lineError(const char *function, const std::string &text, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(function, static_cast<std::uint32_t>(-1), kPfdParameterReaderFile, sourceLine));
  error->appendMessage(text);
  return error;
}

// The scalar scanner shared by the parameter files: one value in the
// key's format from the start of the value text.
DroskErrorRef scanScalar(const char *name, const char *value, const char *format, void *destination, int &found) {
  if (std::sscanf(value, format, destination) != 1) {
    found = -1;
    return lineError("fleshParameterReader::scanParameterT", std::string("Can't scan value for '") + name + "'.",
                     __LINE__);
  }
  found = 1;
  return DroskErrorRef();
}

template <class T>
DroskErrorRef scanNumber(const char *name, const char *value, const char *format, T &field, int &found) {
  T read = field;
  DroskErrorRef error = scanScalar(name, value, format, &read, found);
  if (error.isNull()) field = read;
  return error;
}

// The runs of decimal digits of the text, each read as a number; every
// other character only separates them (so a minus sign is dropped).
std::vector<std::int32_t> digitRuns(const char *text) {
  std::vector<std::int32_t> runs;
  while (*text != '\0') {
    if (!std::isdigit(static_cast<unsigned char>(*text))) {
      ++text;
      continue;
    }
    std::int64_t number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
      if (number <= 2147483647) number = number * 10 + (*text - '0');
    runs.push_back(number > 2147483647 ? 2147483647 : static_cast<std::int32_t>(number));
  }
  return runs;
}

// "count e0 e1 ...": the count by "%d", the entries as the digit runs
// after the count's run. The line is at most one buffer long, so a count
// larger than the runs it holds fails before anything is allocated.
DroskErrorRef scanThresholds(const char *value, std::vector<std::int32_t> &list, int &found) {
  const char *const function = "PfdParameterReader::scanOneLine";
  int count = 0;
  if (std::sscanf(value, "%d", &count) != 1 || count < 0) {
    found = -1;
    return lineError(function, "Can't scan size of 'gradientthresholdvec'.", __LINE__);
  }
  const std::vector<std::int32_t> runs = digitRuns(value);
  if (runs.size() < static_cast<std::size_t>(count) + 1) {
    found = -1;
    return lineError(function, "Can't scan element " + std::to_string(count - 1) + " of 'gradientthresholdvec'.",
                     __LINE__);
  }
  list.assign(runs.begin() + 1, runs.begin() + 1 + count);
  found = 1;
  return DroskErrorRef();
}

}  // namespace pfd_parameter_reader

using namespace pfd_parameter_reader;

PfdParameterReader::~PfdParameterReader() = default;

DroskErrorRef PfdParameterReader::scanOneLine(const char *, int, const char *name, const char *value, int &found) {
  found = 0;
  PfdParams &p = *params;
  const std::string key(name);
  if (key == "key" || key == "version") {
    (key == "key" ? p.key : p.version) = value;
    found = 1;
    return DroskErrorRef();
  }
  const struct {
    const char *name;
    std::int32_t *field;
  } integers[] = {{"nlevels", &p.nLevels},
                  {"minpyramiddimension", &p.minPyramidDimension},
                  {"controlsignalthreshold", &p.controlSignalThreshold},
                  {"nbasefilterpasses", &p.nBaseFilterPasses}};
  for (const auto &entry : integers)
    if (key == entry.name) return scanNumber(entry.name, value, "%d", *entry.field, found);
  const struct {
    const char *name;
    double *field;
  } reals[] = {{"pedestalsigma", &p.pedestalSigma},
               {"residualthresholdfactor", &p.residualThresholdFactor},
               {"controlsignalgain", &p.controlSignalGain}};
  for (const auto &entry : reals)
    if (key == entry.name) return scanNumber(entry.name, value, "%lf", *entry.field, found);
  if (key == "gradientthresholdvec") return scanThresholds(value, p.gradientThresholdVec, found);
  return DroskErrorRef();
}

DroskErrorRef PfdParameterReader::scanScalarParameter(const char *line, int lineNumber, const char *name,
                                                      const char *value, int &taken) {
  return scanOneLine(line, lineNumber, name, value, taken);
}
