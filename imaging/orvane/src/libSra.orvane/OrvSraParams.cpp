/*
 * Holds the tuning and computes its default pair of tables. The forward table undoes the gamma
 * curve and turns a code into a logarithmic exposure; the backward table goes from that exposure
 * to a code. Both are filled in defaultInitLuts from the same constants and top exposure, which is
 * what makes them fit each other. Their lengths come from numForwardLut and numBackwardLut, which
 * must be set before the call.
 */
#include "OrvSraParams.h"

#include <cmath>
#include <new>

#include "OrvDump.h"
#include "orvNoError.h"

namespace orv_sra_params {

const char *const kOrvSraParamsFile = "src\\libSra.orvane\\OrvSraParams";

// The curve's offsets: V = 1.0992966 E^0.45 - 0.0992966 above the linear
// toe V = 4.5 E, which ends at E = 0.018.
constexpr double kOffset = 1.0992966;
// One less than kOffset, so that E = 1 gives V = 1.
constexpr double kLift = 0.0992966;

void printTable(std::ostream &stream, const char *heading, const std::int16_t *table, std::int32_t size) {
  stream << heading;
  if (table == nullptr) {
    stream << "NULL\n";
    return;
  }
  if (!OrvDump::isDetailed()) {
    stream << orvNotDumpedText() << "\n";
    return;
  }
  stream << "\n";
  for (std::int32_t i = 0; i < size; ++i) stream << table[i] << ((i % 16 == 15 || i + 1 == size) ? "\n" : " ");
}

}  // namespace orv_sra_params

OrvSraParams::OrvSraParams() {
  // A failed second allocation leaves the forward table allocated but unfilled, so both are
  // dropped and the counts zeroed to match the null pointers.
  if (defaultInitLuts(8.0f) != orvNoError) {
    m_pForwardLut.reset();
    m_pBackLut.reset();
    numForwardLut = 0;
    numBackwardLut = 0;
  }
}

OrvSraParams::OrvSraParams(NoTables) : numForwardLut(0), numBackwardLut(0) {}

OrvErrorPtr OrvSraParams::defaultInitLuts(float maxExposure) {
  using namespace orv_sra_params;
  const char *const function = "OrvSraParams::defaultInitLuts";
  const double top = maxExposure;
  // About -3000, the logarithm of zero light after the 0.001 offset; subtracting it makes the
  // exposure scale start at 0.
  const double logZero = 1000.0 * std::log10(0.001);
  const double vMax = kOffset * std::pow(top, 0.45) - kLift;
  // About 0.081, where the linear toe and the power curve meet (4.5 * 0.018).
  const double vThreshold = kOffset * std::pow(0.018, 0.45) - kLift;
  const double codeMax = numForwardLut - 1;
  m_pForwardLut.reset();
  m_pBackLut.reset();
  if (numForwardLut > 0) {
    m_pForwardLut.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(numForwardLut)]);
    if (!m_pForwardLut)
      return OrvError::create(202, function, "Failure allocating memory for m_pForwardLut", kOrvSraParamsFile,
                              __LINE__);
  }
  if (numBackwardLut > 0) {
    m_pBackLut.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(numBackwardLut)]);
    if (!m_pBackLut)
      return OrvError::create(202, function, "Failure allocating memory for m_pBackLut", kOrvSraParamsFile, __LINE__);
  }
  for (std::int32_t i = 0; i < numForwardLut; ++i) {
    // Spreads the codes evenly over 0 ... vMax, so the last code stands for the top exposure. The
    // factors below are the reciprocals of 4.5, kOffset and 0.45.
    const double v = i * vMax / codeMax;
    double light = top;
    if (v < 0)
      light = 0;
    else if (v <= vThreshold)
      light = v * 0.2222222222222222;
    else if (v <= vMax)
      light = std::pow((v + kLift) * 0.9096726033720108, 2.2222222222222223);
    if (light < 0) light = 0;
    // A thousand steps per decade: light 0 gives 0, light 1 gives 3000, and light 8 gives 3902.7,
    // stored as 3903. Adding 0.5 before the cast rounds to nearest.
    const double w = 1000.0 * std::log10(0.999 * light + 0.001) - logZero;
    m_pForwardLut[i] = w < 0 ? 0 : static_cast<std::int16_t>(static_cast<std::int32_t>(w + 0.5));
  }
  for (std::int32_t j = 0; j < numBackwardLut; ++j) {
    const double light = (std::pow(10.0, (j + logZero) * 0.001) - 0.001) * 1.001001001001001;
    // Entries beyond the top exposure keep vMax and so map to the highest code: with a top of 8,
    // entry 3903 means light 8.005.
    double v = vMax;
    if (light < 0)
      v = 0;
    else if (light <= 0.018)
      v = 4.5 * light;
    else if (light <= top)
      v = kOffset * std::pow(light, 0.45) - kLift;
    // With 4096 forward entries and a top of 8, entry 3000 is light 1, v = 1, and 4095 / 2.7029
    // gives code 1515; the forward table takes 1515 back to 3000.
    double q = v * codeMax / vMax;
    q = q < 0 ? 0 : static_cast<double>(static_cast<std::int32_t>(q + 0.5));
    if (q > codeMax) q = codeMax;
    m_pBackLut[j] = static_cast<std::int16_t>(q);
  }
  return orvNoError;
}

std::ostream &OrvSraParams::print(std::ostream &stream) const {
  stream << "OrvSraParams\n";
  const struct {
    const char *key;
    double value;
  } values[] = {{"SRA_ALPHA", sraAlpha},
                {"SRA_BETA", sraBeta},
                {"SRA_EXP_GRAY", expGray},
                {"SRA_MIDTONE_RANGE", midtoneRange},
                {"SRA_HIGHLIGHT_SLOPE", highlightSlope},
                {"SRA_MAX_EXP", maxExp},
                {"SRA_BLACK_POINT", blackPoint},
                {"SRA_WHITE_POINT", whitePoint},
                {"SRA_DARKEN_ONTO_CONTRAST", darkenOntoContrast},
                {"SRA_LIGHTEN_ONTO_CONTRAST", lightenOntoContrast},
                {"SRA_EXTRA_CONTRAST_STEP", extraContrastStep},
                {"SRA_GRAY_POINT", grayPoint}};
  for (const auto &value : values) stream << "  " << value.key << " = " << value.value << "\n";
  stream << "  SRA_NUM_FORWARDLUT = " << numForwardLut << "\n";
  orv_sra_params::printTable(stream, "  SRA_FORWARDLUT[] = ", m_pForwardLut.get(), numForwardLut);
  stream << "  SRA_NUM_BACKWARDLUT = " << numBackwardLut << "\n";
  orv_sra_params::printTable(stream, "  SRA_BACKLUT[] = ", m_pBackLut.get(), numBackwardLut);
  return stream;
}
