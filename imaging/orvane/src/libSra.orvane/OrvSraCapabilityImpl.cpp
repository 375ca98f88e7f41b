/*
 * Builds a look-up table with one block of lutRows entries per colour channel, taking a code
 * through the forward table, a curve in the backward table's domain, and the backward table.
 * Construction loads the tuning from the cache or takes it from the caller, checks both tables and
 * leaves an identity table. analyze then reads a switch from the scene context and calls
 * buildTables, which fills the table from the rendering curves and, with the switch on, replaces
 * it with a shift and contrast about the gray point. exportPack hands out what the table holds at
 * that moment. Table, gamma and shifts are members, so a new analysis overwrites the last one.
 */
#include "OrvSraCapabilityImpl.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "OrvDump.h"
#include "OrvOrder.h"
#include "OrvSraCurves.h"
#include "OrvSraDPI.h"
#include "orvEngineState.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_sra_capability_impl {

const char *const kOrvSraCapabilityImplFile = "src\\libSra.orvane\\OrvSraCapabilityImpl";

// The line comes in as an argument so that the error carries the caller's __LINE__ and not the one
// of this helper.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvSraCapabilityImplFile, line);
}

// The four cache keys of a scene metric: rim12 (2), rom12 (3), default.
std::string metricWord(std::int32_t metric) {
  return metric == 2 ? "rim12" : metric == 3 ? "rom12" : "default";
}

// A count of zero or less still allocates one element, so a null result means that memory ran out
// and nothing else. The elements of the integer tables made here are not initialised; the caller
// must write them before reading.
template <class T>
std::unique_ptr<T[]> allocate(std::int32_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count > 0 ? count : 1)]);
}

}  // namespace orv_sra_capability_impl

using orv_sra_capability_impl::fail;
using orv_sra_capability_impl::kOrvSraCapabilityImplFile;

OrvSraCapabilityImpl::OrvSraCapabilityImpl(OrvScenePtr scene) {
  const char *const function = "OrvSraCapabilityImpl::OrvSraCapabilityImpl";
  setStatus(orvGuard({function, kOrvSraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene || scene->getOwningOrder() == nullptr)
      return fail(1, function, "Scene does not belong to an order.", __LINE__);
    OrvSceneContextPtr context;
    if (scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, function, "Can't get scene context.", __LINE__);
    std::int32_t metric = 0;
    void *buffer = &metric;
    // A null buffer after the call counts as a missing metric too, just like a returned error.
    if (context->find("metric", &buffer, sizeof metric, true) != orvNoError || buffer == nullptr)
      return fail(1, function, "Can't find 'metric' in scene context.", __LINE__);
    if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
    // The same word goes into four cache keys, so tuning, tables and gray point match one metric:
    // metric 2 asks for sra-params-metric-rim12.dpi, common-sraFwdLut-metric-rim12.lut and so on.
    const std::string word = "-metric-" + orv_sra_capability_impl::metricWord(metric);
    // params must exist before initializeFromCache, which writes through it without a check.
    params.reset(new (std::nothrow) OrvSraParams());
    if (!params) return fail(202, function, "Failed when allocating member OrvSraParams object.", __LINE__);
    if (OrvErrorPtr error = initializeFromCache("sra-params" + word + ".dpi", "common-sraFwdLut" + word + ".lut",
                                                "common-sraBkLut" + word + ".lut", "common-sraData" + word + ".dpi");
        error != orvNoError)
      return error;
    if (createIdentityLut() != orvNoError) return fail(1, function, "Unable to create SRA output lut", __LINE__);
    return orvNoError;
  }));
}

// Takes ownership of a ready tuning, so no scene or cache is needed. The tables pass the same
// check as cached ones, because the later steps index with their entries unchecked. After a
// failure lut stays empty and the status says why.
OrvSraCapabilityImpl::OrvSraCapabilityImpl(std::unique_ptr<OrvSraParams> tuning) : params(std::move(tuning)) {
  const char *const function = "OrvSraCapabilityImpl::OrvSraCapabilityImpl";
  if (!params) {
    setStatus(fail(105, function, "The tuning is NULL.", __LINE__));
    return;
  }
  if (OrvErrorPtr error = checkTables(); error != orvNoError) {
    setStatus(error);
    return;
  }
  if (createIdentityLut() != orvNoError) setStatus(fail(1, function, "Unable to create SRA output lut", __LINE__));
}

OrvSraCapabilityImpl::~OrvSraCapabilityImpl() = default;

OrvErrorPtr OrvSraCapabilityImpl::initializeFromCache(const std::string &sraKey, const std::string &forwardKey,
                                                      const std::string &backwardKey, const std::string &dataKey) {
  const char *const function = "OrvSraCapabilityImpl::initializeFromCache";
  if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
  const auto notLoaded = [&](const std::string &key, std::int32_t line) {
    return fail(1, function, "Can't load '" + key + "' from the cache.", line);
  };
  OrvSraDPI tuning;
  if (orvEngineCache->getByKey(sraKey, tuning) != orvNoError) return notLoaded(sraKey, __LINE__);
  // The tuning is copied in first; the two tables and the gray point from the common files are set
  // afterwards, so theirs are the values that stand.
  tuning.copyToParams(*params);
  OrvCommonSraFwdLutDPI forward;
  if (orvEngineCache->getByKey(forwardKey, forward) != orvNoError) return notLoaded(forwardKey, __LINE__);
  if (OrvErrorPtr error = forward.getLut(params->numForwardLut, params->m_pForwardLut); error != orvNoError)
    return error;
  OrvCommonSraBkLutDPI backward;
  if (orvEngineCache->getByKey(backwardKey, backward) != orvNoError) return notLoaded(backwardKey, __LINE__);
  if (OrvErrorPtr error = backward.getLut(params->numBackwardLut, params->m_pBackLut); error != orvNoError)
    return error;
  OrvCommonSraDataDPI data;
  if (orvEngineCache->getByKey(dataKey, data) != orvNoError) return notLoaded(dataKey, __LINE__);
  data.getGrayPoint(params->grayPoint);
  return checkTables();
}

// Establishes the rule that the table builders rely on: each forward entry is a valid index into
// the backward table. With a backward table of 4096 entries, 0 to 4095 pass and 4096 is refused.
// The pointers are tested before the loop reads through them, and errors carry the name of
// initializeFromCache even when the second constructor calls.
OrvErrorPtr OrvSraCapabilityImpl::checkTables() const {
  const char *const function = "OrvSraCapabilityImpl::initializeFromCache";
  const std::int32_t domain = params->numBackwardLut;
  if (!params->m_pForwardLut || !params->m_pBackLut || params->numForwardLut != lutRows || domain < 2)
    return fail(1, function,
                "The forward table needs " + std::to_string(lutRows) +
                    " entries and the backward table at least 2.",
                __LINE__);
  for (std::int32_t i = 0; i < params->numForwardLut; ++i)
    if (params->m_pForwardLut[i] < 0 || params->m_pForwardLut[i] >= domain)
      return fail(1, function,
                  "Forward table entry " + std::to_string(i) + " lies outside the backward table's " +
                      std::to_string(domain) + " entries.",
                  __LINE__);
  return orvNoError;
}

bool OrvSraCapabilityImpl::allocatLut() {
  lut = orv_sra_capability_impl::allocate<std::int16_t>(static_cast<std::int32_t>(lutRows) * lutCols);
  return static_cast<bool>(lut);
}

// The old table is released before the new one is requested, so after a failed allocation lut is
// null and not stale.
OrvErrorPtr OrvSraCapabilityImpl::createIdentityLut() {
  lut.reset();
  if (!allocatLut())
    return fail(202, "OrvSraCapabilityImpl::createIdentityLut", "Failed in 'OrvSraCapabilityImpl::allocatLut'.",
                __LINE__);
  return initToIdentityLut();
}

OrvErrorPtr OrvSraCapabilityImpl::initToIdentityLut() {
  if (!lut)
    return fail(202, "OrvSraCapabilityImpl::initToIdentityLut", "Lut array has not been allocated.", __LINE__);
  // Channels lie one after the other, so entry j of channel k is at k * lutRows + j. Entry 5 of
  // channel 1 is at lutRows + 5 and gets the value 5. The other builders and print use the same
  // layout.
  for (std::int32_t k = 0; k < lutCols; ++k)
    for (std::int32_t j = 0; j < lutRows; ++j) lut[k * lutRows + j] = static_cast<std::int16_t>(j);
  return orvNoError;
}

OrvErrorPtr OrvSraCapabilityImpl::analyze(OrvScenePtr scene, const std::int16_t *shifts, double neuValue,
                                          double gmValue, double illValue, float neutralStep) {
  const char *const function = "OrvSraCapabilityImpl::analyze";
  return orvGuard({function, kOrvSraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, function, "Can't get scene context.", __LINE__);
    // The false is just a start value: a context without this entry is an error, not a switch that
    // is off.
    bool useDp2 = false;
    void *buffer = &useDp2;
    if (context->find("_useDP2LutBuilding_", &buffer, sizeof useDp2, true) != orvNoError || buffer == nullptr)
      return fail(1, function, "Error getting _useDP2LutBuilding_ from scene context.", __LINE__);
    return buildTables(shifts, neuValue, gmValue, illValue, neutralStep, useDp2);
  });
}

OrvErrorPtr OrvSraCapabilityImpl::buildTables(const std::int16_t *shifts, double neuValue, double gmValue,
                                              double illValue, float neutralStep, bool useDp2) {
  const char *const function = "OrvSraCapabilityImpl::analyze";
  return orvGuard({function, kOrvSraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // An object whose construction failed is stopped here, before its tables are used.
    if (getError() != orvNoError) return getError();
    if (shifts == nullptr) return fail(105, function, "The shifts are NULL.", __LINE__);
    if (!params) return fail(1, function, "The tuning is NULL.", __LINE__);
    // Going back to identity first means that a failure in the curve step leaves a pass-through
    // table there instead of the previous frame's curves.
    if (OrvErrorPtr error = initToIdentityLut(); error != orvNoError) return error;
    redShift = shifts[0];
    grnShift = shifts[1];
    bluShift = shifts[2];
    const std::int32_t domain = params->numBackwardLut;
    // The curves live in the backward table's domain, so they have numBackwardLut entries and not
    // lutRows.
    std::unique_ptr<std::int16_t[]> curves[3] = {orv_sra_capability_impl::allocate<std::int16_t>(domain),
                                                 orv_sra_capability_impl::allocate<std::int16_t>(domain),
                                                 orv_sra_capability_impl::allocate<std::int16_t>(domain)};
    OrvErrorPtr result;
    if (!curves[0] || !curves[1] || !curves[2]) {
      // A failure is kept in result and not returned at once, so the step under useDp2 still runs
      // and the error is still reported at the end.
      result = fail(202, function, "Failed when 'allocating memory for temp array'.", __LINE__);
    } else {
      neu = neuValue;
      gm = gmValue;
      ill = illValue;
      if (makeSRALUTS(neuValue, gmValue, illValue, gamma, curves[0].get(), curves[1].get(), curves[2].get()) !=
          orvNoError) {
        result = fail(202, function, "OrvSraCapabilityImpl::makeSRALUTS'.", __LINE__);
      } else {
        const std::int16_t *const made[3] = {curves[0].get(), curves[1].get(), curves[2].get()};
        applyForwardBackward(made);
      }
    }
    if (useDp2) {
      // computeDp2Gamma must come first, because it sets the gamma that is passed to buildDp2Lut.
      // The latter writes the whole table, so the rendering curves put there before are replaced.
      computeDp2Gamma(shifts, neutralStep);
      buildDp2Lut(shifts[0], shifts[1], shifts[2], gamma);
    }
    return result;
  });
}

// Fills three curves of numBackwardLut entries each. Entry i passes through the rendering, then
// the sigmoid contrast, then the channel's colour shift. The three output arrays must have room
// for that many entries.
OrvErrorPtr OrvSraCapabilityImpl::makeSRALUTS(double neuValue, double gmValue, double illValue, double contrast,
                                              std::int16_t *red, std::int16_t *green, std::int16_t *blue) const {
  using OrvSraCurves::truncHeld;
  const char *const function = "OrvSraCapabilityImpl::makeSRALUTS";
  const OrvSraParams &p = *params;
  const std::int32_t n = p.numBackwardLut;
  const std::int32_t top = n - 1;
  std::vector<double> render;
  std::vector<double> sigmoid;
  std::vector<std::int16_t> rendered;
  std::vector<std::int16_t> composed;
  std::vector<std::int16_t> shifted[3];
  try {
    render.resize(static_cast<std::size_t>(n));
    sigmoid.resize(static_cast<std::size_t>(n));
    rendered.resize(static_cast<std::size_t>(n));
    composed.resize(static_cast<std::size_t>(n));
    for (auto &table : shifted) table.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc &) {
    return fail(202, function, "Memory allocation failure.", __LINE__);
  }
  // The upper limit of the rendering drops by the amount that neuValue lies above the gray point,
  // capped at (maxExp - 1) * 300. With maxExp = 3 the cap is 600: 500 above gray lowers the limit
  // by 500, 900 above lowers it by 600. At or below gray, or with maxExp up to 1, the limit stays
  // at top.
  double clip = top;
  const double above = neuValue - p.grayPoint;
  if (above > 0 && p.maxExp > 1) {
    const double most = (p.maxExp - 1) * 300;
    clip = top - (above < most ? above : most);
  }
  if (OrvErrorPtr error = ninePointRendering(n, p.blackPoint, neuValue, p.whitePoint, p.grayPoint, p.midtoneRange,
                                             p.highlightSlope, 0, clip, p.sraAlpha, p.sraBeta, render.data());
      error != orvNoError)
    return error;
  if (OrvErrorPtr error = sigmoidContrast(n, p.grayPoint, p.midtoneRange, contrast, n, sigmoid.data());
      error != orvNoError)
    return error;
  // The sigmoid after the rendering.
  for (std::int32_t i = 0; i < n; ++i) rendered[i] = static_cast<std::int16_t>(truncHeld(render[i] + 0.5, 0, top));
  // Adding 0.5 rounds to the nearest code, and the limits 0 and top keep the result a valid index:
  // rendered indexes sigmoid here, and composed indexes shifted below.
  for (std::int32_t i = 0; i < n; ++i)
    composed[i] = static_cast<std::int16_t>(truncHeld(sigmoid[rendered[i]] + 0.5, 0, top));
  // The colour shifts in the exposure domain.
  const double channelShift[3] = {-(2.0 / 3.0) * gmValue - illValue, (4.0 / 3.0) * gmValue,
                                  -(2.0 / 3.0) * gmValue + illValue};
  for (int k = 0; k < 3; ++k) {
    // A shift of more than n codes already pushes the whole curve to one end, so the limit of 2 *
    // n loses nothing and keeps the subtraction below from overflowing.
    const std::int32_t whole = truncHeld(channelShift[k], -2 * n, 2 * n);
    for (std::int32_t m = 0; m < n; ++m) {
      // A positive shift lowers the code. With whole = 40, entry 100 becomes 60 and entry 30 would
      // be -10, so it is held at 0.
      const std::int32_t value = m - whole;
      shifted[k][m] = static_cast<std::int16_t>(value < 0 ? 0 : value > top ? top : value);
    }
  }
  std::int16_t *const out[3] = {red, green, blue};
  for (int k = 0; k < 3; ++k)
    for (std::int32_t i = 0; i < n; ++i) out[k][i] = shifted[k][composed[i]];
  return orvNoError;
}

// ninePoints places nine knots from the tuning and the limits yMin and yMax, and the interpolation
// samples the line through them into out, which must hold n values. A false result becomes an
// error that makeSRALUTS passes on.
OrvErrorPtr OrvSraCapabilityImpl::ninePointRendering(std::int32_t n, double black, double neuValue, double white,
                                                     double gray, double halfWidth, double slopeLimit, double yMin,
                                                     double yMax, double alpha, double beta, double *out) const {
  double x[9];
  double y[9];
  OrvSraCurves::ninePoints(black, neuValue, white, gray, halfWidth, slopeLimit, yMin, yMax, alpha, beta, x, y);
  if (!OrvSraCurves::linearInterpolation(n, x, y, 9, 0, n - 1, out))
    return fail(202, "OrvSraCapabilityImpl::ninePointRendering",
                "Failed in 'OrvSraCapabilityImpl::linearInterpolation'.", __LINE__);
  return orvNoError;
}

// Works like ninePointRendering with seven knots that depend on the gray point, the half width and
// the contrast. makeSRALUTS passes n for m as well, so the curve covers the same domain.
OrvErrorPtr OrvSraCapabilityImpl::sigmoidContrast(std::int32_t n, double gray, double halfWidth, double contrast,
                                                  std::int32_t m, double *out) const {
  double x[7];
  double y[7];
  OrvSraCurves::sigmoidPoints(gray, halfWidth, contrast, m, x, y);
  if (!OrvSraCurves::linearInterpolation(n, x, y, 7, 0, m - 1, out))
    return fail(202, "OrvSraCapabilityImpl::sigmoidContrast", "Failed in 'OrvSraCapabilityImpl::linearInterpolation'.",
                __LINE__);
  return orvNoError;
}

// Overwrites the table channel by channel. If forward entry 100 is 800, the curve holds 820 at 800
// and the backward table holds 130 at 820, entry 100 becomes 130. Neither index is tested here:
// checkTables has bounded the forward entries, and makeSRALUTS has held the curves to 0 up to top.
// The result is held to 12 bits.
void OrvSraCapabilityImpl::applyForwardBackward(const std::int16_t *const curves[3]) {
  const OrvSraParams &p = *params;
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t j = 0; j < p.numForwardLut; ++j) {
      const std::int16_t value = p.m_pBackLut[curves[k][p.m_pForwardLut[j]]];
      lut[k * lutRows + j] = static_cast<std::int16_t>(value < 0 ? 0 : value > 4095 ? 4095 : value);
    }
}

// Turns the mean channel shift, counted in neutral steps, into a contrast change. Shifts of 30,
// 30, 30 with a step of 10 give b = 3; with extraContrastStep 0.02 and lightenOntoContrast 1,
// gammaDAdj is 0.06 and a base gamma of 1 becomes 1.06. Negative b takes darkenOntoContrast.
void OrvSraCapabilityImpl::computeDp2Gamma(const std::int16_t *shifts, float neutralStep) {
  const OrvSraParams &p = *params;
  const double sum = static_cast<double>(shifts[0]) + shifts[1] + shifts[2];
  // A step of zero counts as no shift, which avoids the division and ends in the base gamma.
  const double b = neutralStep == 0 ? 0.0 : sum / (3.0 * static_cast<double>(neutralStep));
  const double onto = b > 0 ? p.lightenOntoContrast : p.darkenOntoContrast;
  gammaDAdj = p.extraContrastStep * onto * b;
  // Without this exit a base gamma below 1 would change even with no adjustment: 0.8 gives t =
  // -0.2 and the formula below yields 0.833.
  if (gammaDAdj == 0) {
    setGamma(baseGamma);
    return;
  }
  const double t = baseGamma - 1 + gammaDAdj;
  // The two branches meet at 1 and mirror each other: t = 0.25 gives 1.25, t = -0.25 gives 0.8,
  // its reciprocal. The divisor is above 1 in the second branch, so the result stays positive.
  setGamma(t >= 0 ? 1 + t : 1 / (1 - t));
}

// Holds the contrast between 0.5 and 2: 2.3 is stored as 2.
void OrvSraCapabilityImpl::setGamma(double value) { gamma = value > 2.0 ? 2.0 : value < 0.5 ? 0.5 : value; }

// Shifts each forward code and stretches its distance from the gray point. With pivot 2000,
// contrast 1.5, code 2100 and shift 20, the distance 120 becomes 180 and the backward table is
// read at 2180. The pivot itself stays put under any contrast when the shift is 0.
void OrvSraCapabilityImpl::buildDp2Lut(std::int16_t red, std::int16_t green, std::int16_t blue, double contrast) {
  const OrvSraParams &p = *params;
  const std::int32_t top = p.numBackwardLut - 1;
  const double pivot = OrvSraCurves::truncHeld(p.grayPoint, -2 * 32768, 2 * 32768);
  const std::int16_t channelShift[3] = {red, green, blue};
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t j = 0; j < lutRows; ++j) {
      const double moved = (p.m_pForwardLut[j] + channelShift[k] - pivot) * contrast + pivot;
      // Strong shifts or contrast can leave the domain, so the index is held to 0 up to top before
      // the lookup.
      lut[k * lutRows + j] = p.m_pBackLut[OrvSraCurves::truncHeld(moved, 0, top)];
    }
}

// Before the first analysis this exports the identity table from construction. A failed
// construction returns its own error and leaves pack alone.
OrvErrorPtr OrvSraCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvSraCapabilityImpl::export";
  if (getError() != orvNoError) return getError();
  if (!lut) return fail(202, function, "Lut array has not been allocated.", __LINE__);
  return orvExportLut("sra", "sra", lutRows, lutCols, lut.get(), function, kOrvSraCapabilityImplFile, pack);
}

// For r = 68, g = 140, b = 92 the results are neu = 100, gm = (280 - 160) / 4 = 30 and ill = 24 /
// 2 = 12. rgb must point to three values. The gray point comes from the tuning and is 0 when there
// is none.
void OrvSraCapabilityImpl::convertRgbToNeuGmIll(double &neuValue, double &gmValue, double &illValue,
                                                double &grayPoint, const std::int16_t *rgb) const {
  const double r = rgb[0];
  const double g = rgb[1];
  const double b = rgb[2];
  neuValue = (r + g + b) * (1.0 / 3.0);
  gmValue = (2 * g - r - b) * 0.25;
  illValue = (b - r) * 0.5;
  grayPoint = params ? params->grayPoint : 0.0;
}

std::ostream &OrvSraCapabilityImpl::print(std::ostream &stream) const {
  stream << "  bWasGammaSet = " << (bWasGammaSet ? "true" : "false") << "\n"
         << "  gamma    = " << gamma << "\n"
         << "  gammaDAdj = " << gammaDAdj << "\n"
         << "  neu      = " << neu << "\n"
         << "  gm       = " << gm << "\n"
         << "  ill      = " << ill << "\n"
         << "  redShift = " << redShift << "\n"
         << "  grnShift = " << grnShift << "\n"
         << "  bluShift = " << bluShift << "\n"
         << "  lut rows = " << lutRows << "\n"
         << "  lut cols = " << lutCols << "\n";
  if (!lut) {
    stream << "  red   lut = NULL\n  green lut = NULL\n  blue  lut = NULL\n";
  } else if (OrvDump::isDetailed()) {
    const char *const headings[3] = {"  red lut = ", "  green lut = ", "  blue lut = "};
    for (std::int32_t k = 0; k < lutCols && k < 3; ++k) {
      stream << headings[k] << "\n";
      // Sixteen values go on a line, and the last entry ends its line even if lutRows is not a
      // multiple of 16.
      for (std::int32_t j = 0; j < lutRows; ++j)
        stream << lut[k * lutRows + j] << ((j % 16 == 15 || j + 1 == lutRows) ? "\n" : " ");
    }
  } else {
    const char *const headings[3] = {"  red   lut = ", "  green lut = ", "  blue  lut = "};
    for (const char *heading : headings) stream << heading << orvNotDumpedText() << "\n";
  }
  stream << "\n";
  // params is null when construction failed before the tuning was made, so printing such an object
  // must still work.
  if (params) params->print(stream);
  return stream;
}
