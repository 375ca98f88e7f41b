#include "shastaPfdBridge.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "DroskError.h"
#include "IemError.h"

namespace shasta_pfd_bridge {

const char *const kFile = "src\\libShasta.orvane\\shastaPfdBridge";

DroskErrorRef failure(const char *function, const std::string &text, std::int32_t line) {
  DroskErrorRef error(new DroskError(function, static_cast<std::uint32_t>(-1), kFile, line));
  error->appendMessage(text);
  return error;
}

// The runs of decimal digits of the text, from `from` on; the next run's
// value, or false when none is left.
bool nextDigitRun(const char *&at, long &number) {
  while (*at != '\0' && !std::isdigit(static_cast<unsigned char>(*at))) ++at;
  if (*at == '\0') return false;
  number = 0;
  // Kept within 32 bits: a longer run saturates instead of overflowing.
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at)
    number = number > 214748364L ? 2147483647L : number * 10 + (*at - '0');
  if (number > 2147483647L) number = 2147483647L;
  return true;
}

DroskErrorRef scanThresholds(PfdParams &params, const char *value, int &taken) {
  int count = 0;
  if (std::sscanf(value, "%d", &count) != 1) {
    taken = -1;
    return failure("PfdParameterReader::scanOneLine", "Can't scan size of 'gradientthresholdvec'.", __LINE__);
  }
  // A negative count is no list; a count beyond the line's runs fails below.
  const std::size_t size = count < 0 ? 0 : static_cast<std::size_t>(count);
  const char *at = value;
  long number = 0;
  nextDigitRun(at, number);  // the count itself
  std::vector<std::int32_t> entries;
  bool missing = false;
  for (std::size_t i = 0; i < size && !missing; ++i) {
    missing = !nextDigitRun(at, number);
    if (!missing) entries.push_back(static_cast<std::int32_t>(number));
  }
  if (missing) {
    taken = -1;
    return failure("PfdParameterReader::scanOneLine",
                   "Can't scan element " + std::to_string(size - 1) + " of 'gradientthresholdvec'.", __LINE__);
  }
  params.gradientThresholdVec = entries;
  taken = 1;
  return DroskErrorRef();
}

template <class T>
DroskErrorRef scanScalar(const char *format, const char *name, const char *value, T &field, int &taken) {
  T number{};
  if (std::sscanf(value, format, &number) != 1) {
    taken = -1;
    return failure("fleshParameterReader::scanParameterT", std::string("Can't scan value for '") + name + "'.",
                   __LINE__);
  }
  field = number;
  taken = 1;
  return DroskErrorRef();
}

}  // namespace shasta_pfd_bridge

using namespace shasta_pfd_bridge;

DroskErrorRef shastaScanPfdLine(PfdParams &params, const char *name, const char *value, int &taken) {
  taken = 0;
  const std::string key = name;
  if (key == "nlevels") return scanScalar("%d", name, value, params.nLevels, taken);
  if (key == "minpyramiddimension") return scanScalar("%d", name, value, params.minPyramidDimension, taken);
  if (key == "controlsignalthreshold") return scanScalar("%d", name, value, params.controlSignalThreshold, taken);
  if (key == "nbasefilterpasses") return scanScalar("%d", name, value, params.nBaseFilterPasses, taken);
  if (key == "pedestalsigma") return scanScalar("%lf", name, value, params.pedestalSigma, taken);
  if (key == "residualthresholdfactor") return scanScalar("%lf", name, value, params.residualThresholdFactor, taken);
  if (key == "controlsignalgain") return scanScalar("%lf", name, value, params.controlSignalGain, taken);
  if (key == "gradientthresholdvec") return scanThresholds(params, value, taken);
  return DroskErrorRef();
}

std::ostream &shastaPrintPfd(std::ostream &stream, const PfdParams &params) {
  stream << "PfdParams:\n";
  stream << "  nLevels = " << params.nLevels << "\n";
  stream << "  minPyramidDimension = " << params.minPyramidDimension << "\n";
  stream << "  pedestalSigma = " << params.pedestalSigma << "\n";
  stream << "  gradientThresholdVec = " << params.gradientThresholdVec.size();
  for (std::int32_t entry : params.gradientThresholdVec) stream << " " << entry;
  stream << "\n";
  stream << "  residualThresholdFactor = " << params.residualThresholdFactor << "\n";
  stream << "  controlSignalThreshold = " << params.controlSignalThreshold << "\n";
  stream << "  controlSignalGain = " << params.controlSignalGain << "\n";
  stream << "  nBaseFilterPasses = " << params.nBaseFilterPasses << "\n";
  return stream;
}

void shastaSplitPedestal(const PfdParams &, DebugHandler *, const IemTPlane<short> &, IemTPlane<short> &,
                         IemTPlane<short> &) {
  throw IemError(IemErrUnspecified, "The pedestal filter is not part of this build.", kFile, __LINE__,
                 "shastaSplitPedestal");
}
