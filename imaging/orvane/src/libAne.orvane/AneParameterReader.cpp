/*
 * Stores named text values in the fields of an AneParams, one parameter per call. A name is tried
 * against the ignored names, the number tables, the flags and the filter mode in turn, and one
 * that matches nowhere is an error. The caller learns the outcome from `taken` and from the
 * returned reference, which is empty when there is no error.
 */
#include "AneParameterReader.h"

#include <cstring>
#include <string>

#include "DroskError.h"
#include "orvScanKey.h"

namespace ane_parameter_reader {

const char *const kAneParameterReaderFile = "src\\libAne.orvane\\AneParameterReader";

// The failures share one code, -1 taken as unsigned, so only the message and the line number tell
// them apart.
DroskErrorRef failure(const std::string &text, std::int32_t line) {
  DroskErrorRef error(new DroskError("AneParameterReader::scanScalarParameter", static_cast<std::uint32_t>(-1),
                                     kAneParameterReaderFile, line));
  error->setMessage(text);
  return error;
}

using DoubleKey = OrvNumberKey<AneParams, double>;
using IntegerKey = OrvNumberKey<AneParams, std::int32_t>;
// Unlike the number keys, a flag has a label, because its error shows the name in mixed case while
// matching uses lower case.
struct FlagKey {
  const char *name;
  bool AneParams::*field;
  const char *label;
};

// Each entry pairs a lower-case name with a pointer to its member, so a new number needs only a
// new row.
const DoubleKey kDoubles[] = {
    {"alpha", &AneParams::alpha}, {"scalefactor", &AneParams::scaleFactor}, {"tau", &AneParams::tau}};
const IntegerKey kIntegers[] = {
    {"codevaluemin", &AneParams::codeValueMin}, {"codevaluemax", &AneParams::codeValueMax},
    {"codevaluebins", &AneParams::codeValueBins}, {"resmax", &AneParams::resMax},
    {"cwidth", &AneParams::cWidth}, {"minsamples", &AneParams::minSamples},
    {"rowsampling", &AneParams::rowSampling}, {"colsampling", &AneParams::colSampling},
    {"minmajordim", &AneParams::minMajorDim}, {"minnumimages", &AneParams::minNumImages},
    {"filtersize", &AneParams::filterSize}};
const FlagKey kFlags[] = {{"correctforfilter", &AneParams::correctForFilter, "correctForFilter"},
                          {"usemasking", &AneParams::useMasking, "useMasking"},
                          {"useavg", &AneParams::useAvg, "useAvg"}};

// True when the name is one of the keys: its value is stored (taken 1) or
// it does not scan (the error, named after the lower-case key).
template <class T, std::size_t N>
bool scanKeys(const OrvNumberKey<AneParams, T> (&keys)[N], AneParams &params, const char *name, const char *value,
              int &taken, DroskErrorRef &error) {
  // Positive means found and stored, negative means found but not readable, and 0 sends the caller
  // on to the next table.
  const int read = orvScanKey(keys, params, name, value);
  if (read > 0) taken = 1;
  if (read < 0) error = failure(std::string("Can't scan value for '") + name + "'.", __LINE__);
  return read != 0;
}

}  // namespace ane_parameter_reader

AneParameterReader::~AneParameterReader() = default;

DroskErrorRef AneParameterReader::scanScalarParameter(const char *, int, const char *name, const char *value,
                                                      int &taken) {
  using namespace ane_parameter_reader;
  // These three names are accepted without their values being looked at or stored.
  taken = 1;
  if (std::strcmp(name, "debug") == 0 || std::strcmp(name, "key") == 0 || std::strcmp(name, "version") == 0)
    return DroskErrorRef();
  // Set before the search, so an error leaves -1 behind and only a stored value turns it into 1.
  taken = -1;
  DroskErrorRef error;
  // The first table that knows the name ends the search; `error` is still empty if the value was
  // stored.
  if (scanKeys(kDoubles, *params, name, value, taken, error) || scanKeys(kIntegers, *params, name, value, taken, error))
    return error;
  for (const FlagKey &key : kFlags)
    if (std::strcmp(name, key.name) == 0) {
      std::int32_t number = 0;
      if (!orvScanNumber(value, number))
        return failure(std::string("Can't scan value for '") + key.label + "'", __LINE__);
      // Any number other than 0 switches the flag on, so 2 counts as true.
      params->*key.field = number != 0;
      taken = 1;
      return DroskErrorRef();
    }
  if (std::strcmp(name, "filtermode") == 0) {
    // Only the first letter decides, in either case, so "p" and "Poly" both give mode 0. That is
    // the mode in which the sigmas are corrected for the filter.
    const char first = value[0];
    if (first == 'p' || first == 'P')
      params->filterMode = 0;
    else if (first == 'l' || first == 'L')
      params->filterMode = 1;
    else
      return failure("Can't scan value for 'filterMode'", __LINE__);
    taken = 1;
    return DroskErrorRef();
  }
  return failure(std::string("Unrecognized ANE parameter -") + name, __LINE__);
}

// No parameter is read as a vector: the stream is left untouched, and the name takes the scalar
// path without a value. Ignored names are still accepted, and unknown ones get the same error.
DroskErrorRef AneParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *name, int &taken) {
  return scanScalarParameter("", lineNumber, name, "", taken);
}
