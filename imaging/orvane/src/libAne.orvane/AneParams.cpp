/*
 * Validates the noise estimator's settings and prints them. isValid tests the Laplacian box size
 * first and otherwise takes the verdict of layoutFault, whose empty text means that no rule is
 * broken. Whichever text comes back is wrapped in a single error, so a caller hears of one broken
 * rule at a time.
 */
#include "AneParams.h"

#include <iomanip>

#include "DroskError.h"

namespace ane_params {

const char *const kAneParamsFile = "src\\libAne.orvane\\AneParams";

// Residuals of 16-bit samples stay within +-65535.
constexpr std::int32_t kLargestResMax = 65535;

template <class T>
void line(std::ostream &stream, const char *name, const T &value) {
  // The width holds for the next item only, so it pads the name and not the value: "tau" gets 16
  // blanks before "= ".
  stream << "  " << std::left << std::setw(19) << name << "= " << value << "\n";
}

}  // namespace ane_params

AneParams::AneParams() = default;
AneParams::~AneParams() = default;

std::string AneParams::layoutFault() const {
  if (nBands != 3) return "nBands must be 3.";
  if (codeValueBins < 1) return "codeValueBins must be at least 1.";
  if (codeValueMax <= codeValueMin) return "codeValueMax must exceed codeValueMin.";
  // The subtraction runs in 64 bits because the span of two 32-bit limits can overflow. Limits 0
  // and 4095 give 4096 code values, so 4096 bins pass and 4097 fail.
  if (static_cast<std::int64_t>(codeValueMax) - codeValueMin + 1 < codeValueBins)
    return "codeValueBins must not exceed the number of code values.";
  if (resMax < 1 || resMax > ane_params::kLargestResMax) return "resMax must lie within 1 to 65535.";
  if (rowSampling < 1 || colSampling < 1) return "rowSampling and colSampling must be at least 1.";
  return std::string();
}

bool AneParams::isValid(DroskErrorRef &error) const {
  std::string fault;
  // Mode 0 accepts any filterSize here.
  if (filterMode == 1 && filterSize != 3 && filterSize != 5)
    fault = "Invalid filterSize for Laplacian mode.";
  else
    fault = layoutFault();
  if (fault.empty()) return true;
  // The error is assigned on failure only; a caller that passes a null reference can test that
  // instead of the result.
  error = DroskErrorRef(new DroskError("AneParams::isValid", static_cast<std::uint32_t>(-1),
                                       ane_params::kAneParamsFile, __LINE__));
  error->setMessage(fault);
  return false;
}

void AneParams::print(std::ostream &stream, std::int32_t) const {
  using ane_params::line;
  stream << "AneParams:\n";
  line(stream, "alpha", alpha);
  line(stream, "scaleFactor", scaleFactor);
  line(stream, "tau", tau);
  line(stream, "correctForFilter", correctForFilter);
  line(stream, "useMasking", useMasking);
  line(stream, "useAvg", useAvg);
  line(stream, "filterMode", filterMode == 1 ? "Laplacian" : "Pincub");
  line(stream, "filterSize", filterSize);
  line(stream, "codeValueMin", codeValueMin);
  line(stream, "codeValueMax", codeValueMax);
  line(stream, "codeValueBins", codeValueBins);
  line(stream, "resMax", resMax);
  line(stream, "resBins", resBins);
  line(stream, "cWidth", cWidth);
  line(stream, "minSamples", minSamples);
  line(stream, "rowSampling", rowSampling);
  line(stream, "colSampling", colSampling);
  line(stream, "minMajorDim", minMajorDim);
  line(stream, "minNumImages", minNumImages);
}
