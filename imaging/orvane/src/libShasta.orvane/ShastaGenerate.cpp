// Shasta's tables: the tone table with its black-noise suppression, and the
// secondary tables the pixel operation reads.
#include <algorithm>
#include <cmath>

#include "Shasta.h"
#include "ShastaCurve.h"
#include "shastaGuard.h"
#include "shastaSmooth.h"

namespace shasta_generate {

const char *const kShastaGenerateFile = ".\\ShastaGenerate";

// The argument order matters for NaN: max(0.0, NaN) keeps its first argument, so NaN becomes 0.
double generateClamp01(double value) { return std::min(1.0, std::max(0.0, value)); }

// The tables index by code value: the grey must be one of them.
void requireGreyInTable(const ShastaParams &params, const ShastaResults &results, const char *function) {
  // Checked before a table is sized from maxValue, which bounds each table to 65536 entries.
  if (params.maxValue < 1 || params.maxValue > 65535)
    throw IemError(IemErrBadArgument, "maxValue must be from 1 to 65535.", kShastaGenerateFile, __LINE__, function);
  if (results.neutralBalance < 0 || results.neutralBalance > params.maxValue)
    throw IemError(IemErrBadArgument, "neutralBalance must lie from 0 to maxValue.", kShastaGenerateFile, __LINE__,
                   function);
}

// Near the end points the blend towards the end curve can fall back by a
// code value or so where the end curve lies below the aim's curve; a tone
// table must never reverse tones, so each side is held at the level it has
// reached.
void keepMonotone(std::vector<std::int32_t> &tone, std::int32_t n) {
  // The grey entry is the fixed anchor. Going up, each entry takes the running maximum, so 120,
  // 125, 124 becomes 120, 125, 125; going down, each takes the running minimum. A grey of 0 leaves
  // the second loop without a step.
  const std::size_t grey = static_cast<std::size_t>(n);
  for (std::size_t i = grey + 1; i < tone.size(); ++i) tone[i] = std::max(tone[i], tone[i - 1]);
  for (std::size_t i = grey; i-- > 0;) tone[i] = std::min(tone[i], tone[i + 1]);
}

// A null handler means no dump is written.
void writeTable(DebugHandler *handler, const std::vector<std::int32_t> &table, const char *name) {
  if (handler != nullptr) handler->writeTArray(static_cast<std::int32_t>(table.size()), table.data(), 8, 8, name);
}

void writeTable(DebugHandler *handler, const std::vector<double> &table, const char *name) {
  if (handler != nullptr) handler->writeTArray(static_cast<std::int32_t>(table.size()), table.data(), 12, 8, name);
}

}  // namespace shasta_generate

using namespace shasta_generate;

// Builds the table around the grey, which first maps to itself, and moves it to metricGray only in
// the last loop. Each step relies on the one before: the sides need the aims and clamped ratios,
// the monotone pass needs both sides, and the black noise reads the monotone table while it is
// still unshifted.
void Shasta::generateToneLut() {
  shastaGuard(kShastaGenerateFile, "Shasta::generateToneLut", [&] {
    requireGreyInTable(params, results, "Shasta::generateToneLut");
    const std::size_t size = static_cast<std::size_t>(params.maxValue) + 1;
    results.toneLut.assign(size, 0);
    results.blackNoiseLut.assign(size, 0);
    const std::int32_t shift = params.metricGray - results.neutralBalance;
    computeAims();
    // The ratios are clamped in place, so `params` itself is changed by this call.
    for (double *ratio : {&params.highlightCompBlend, &params.highlightExpBlend, &params.shadowCompBlend,
                          &params.shadowExpBlend, &results.whitePointRatio, &params.blackPointRatio,
                          &params.highlightTransitionRatio, &params.shadowTransitionRatio})
      *ratio = generateClamp01(*ratio);
    // generateSide starts one step away from the grey, so this entry has to be set here;
    // keepMonotone then anchors on it.
    results.toneLut[static_cast<std::size_t>(results.neutralBalance)] = results.neutralBalance;
    generateSide(true);
    generateSide(false);
    keepMonotone(results.toneLut, results.neutralBalance);
    generateBlackNoise(shift);
    for (std::size_t i = 0; i < size; ++i) {
      // With a grey of 1000, a metricGray of 1100 and a suppression of 5, a tone of 1200 becomes
      // 1200 + 100 - 5 = 1295. The sum is made in 64 bits so that it cannot overflow before it is
      // clamped. Should minValue exceed maxValue, maxValue wins.
      const std::int64_t value = std::int64_t{results.toneLut[i]} + shift - results.blackNoiseLut[i];
      results.toneLut[i] =
          static_cast<std::int32_t>(std::min<std::int64_t>(params.maxValue, std::max<std::int64_t>(params.minValue, value)));
    }
    writeTable(debugHandler, results.toneLut, "toneLut.lut");
    writeTable(debugHandler, results.blackNoiseLut, "blackNoiseLut.lut");
  });
}

// Fills one side of the table, working in positions relative to the grey: positive for highlights,
// negative for shadows. Near the grey the aim's curve applies, optionally mixed with a straight
// line; towards the end point the result passes over to the end curve.
void Shasta::generateSide(bool highlight) {
  const std::int32_t n = results.neutralBalance;
  const double sign = highlight ? 1.0 : -1.0;
  std::int32_t aim = highlight ? results.highlightAim : results.shadowAim;
  const double delta = highlight ? results.highlightDelta : results.shadowDelta;
  std::int32_t d = shastaTrunc(delta);
  std::int32_t extAim = highlight ? results.extHighlightAim : results.extShadowAim;
  std::int32_t extIn = highlight ? results.extHighlightIn : results.extShadowIn;
  // A delta of 0 or more takes the compression blend, a negative one the expansion blend.
  const double blend = highlight ? (delta >= 0 ? params.highlightCompBlend : params.highlightExpBlend)
                                 : (delta >= 0 ? params.shadowCompBlend : params.shadowExpBlend);
  const double transition = highlight ? params.highlightTransitionRatio : params.shadowTransitionRatio;
  const double pointRatio = highlight ? results.whitePointRatio : params.blackPointRatio;
  // Mirrored tests: "beyond" means above the grey on the highlight side.
  auto notBeyond = [&](std::int32_t value, std::int32_t reference) {
    return highlight ? value <= reference : value >= reference;
  };
  // An aim on or across the grey is put one code value beyond it with no shift, so `a` is never 0
  // and has the sign of its side.
  if (notBeyond(aim, n)) {
    aim = n + (highlight ? 1 : -1);
    d = 0;
  }
  // The outer aim must lie past the inner one; together with the next test this keeps `ea` and
  // `ei` on the right side and away from 0, as the divisions by `ei` below need.
  if (notBeyond(extAim, aim)) {
    extAim = aim + (highlight ? 1 : -1);
    extIn = extAim;
  }
  if (notBeyond(extIn, n)) extIn = extAim;

  const double a = aim - n;
  const double ea = extAim - n;
  const double ei = extIn - n;
  // Limits compression to 95% of the aim's distance. With a = 200 a shift of 250 would carry the
  // target across the grey; it is cut to 190, leaving 10. Expansion, being negative, is not
  // limited.
  const std::int32_t k = shastaTrunc(0.95 * std::fabs(a));
  const std::int32_t dLimited = std::min(d, k);
  const double target = a - sign * dLimited;
  // Scale that carries the aim a to its target. With a = 200 and a shift of 20 the target is 180
  // and s comes out near 930.
  const double s = ShastaCurve::scale(a, a, target);
  const double w = ShastaCurve::scale(ea, ei, ea);
  // Position at which the curve reaches the aim, about 225 in that example. It also selects the
  // form inside `curve`: u at or past a gives the shoulder, u short of a gives the shifted form,
  // so the inverse must match the sign of the shift.
  const double u = dLimited < 0 ? ShastaCurve::inverseShifted(a, s) : ShastaCurve::inverse(a, s);
  double h = (1 - transition) * ei;
  // A transition of 0 would make h equal ei and the divisor ei - h zero; h is moved one code value
  // towards the grey instead.
  if (notBeyond(ei, h)) h = ei - sign;
  // Slope of the chord from the grey to three quarters of the end input. For ei = 400 and a curve
  // value of 240 at 300 it is 0.8.
  const double slope1 = ShastaCurve::curve(0.75 * ei, u, a, s) / (0.75 * ei);
  // Chord across the transition, from the aim's curve at h to the end curve at ei. It is stored in
  // the results; the loop below uses slope1 only.
  const double slope2 = (ShastaCurve::curve(ei, ei, ea, w) - ShastaCurve::curve(h, u, a, s)) / (ei - h);
  (highlight ? results.highlightSlope : results.shadowSlope) = slope1;
  (highlight ? results.extHighlightSlope : results.extShadowSlope) = slope2;

  const std::int32_t last = highlight ? params.maxValue - n : -n;
  for (std::int32_t x = highlight ? 1 : -1; highlight ? x <= last : x >= last; x += highlight ? 1 : -1) {
    // Weight of the end curve: 0 up to h, rising linearly to the point ratio at ei. On the shadow
    // side both differences are negative, so the quotient still runs from 0 to 1. With h = 300, ei
    // = 400 and a ratio of 0.8, x = 350 gives 0.4.
    const double q = std::min(1.0, std::max(0.0, (x - h) / (ei - h))) * pointRatio;
    double base = 0;
    // Terms of zero weight are skipped here and below, not multiplied out, because 0 times an
    // infinite curve value would be NaN.
    if (q < 1) {
      if (blend <= 0) base = ShastaCurve::curve(x, u, a, s) + n;
      else if (blend >= 1) base = n + slope1 * x;
      else base = (1 - blend) * (ShastaCurve::curve(x, u, a, s) + n) + blend * (n + slope1 * x);
    }
    double value = base;
    if (q > 0) value = q * (ShastaCurve::curve(x, ei, ea, w) + n) + (1 - q) * base;
    results.toneLut[static_cast<std::size_t>(n + x)] = shastaRound(value);
  }
}

// Fills the amount that generateToneLut later subtracts: full strength up to the noise floor, then
// a Gaussian fall-off above it.
void Shasta::generateBlackNoise(std::int32_t shift) {
  const double spread = (results.noisyBlack - results.black) / params.blackNoiseSigmaMult;
  // A negative or NaN spread becomes 0, which makes the width 0 and ends in the early return.
  const double d = spread > 0 ? spread : 0;
  // The noise floor's code value, kept inside the table.
  const std::int32_t f = std::min(params.maxValue, std::max(0, results.black + shastaRound(d)));
  // Height of the finished tone at the noise floor above the black aim. A floor already at or
  // below the aim gives 0, so nothing is suppressed.
  const std::int64_t lift = std::int64_t{results.toneLut[static_cast<std::size_t>(f)]} + shift - results.blackAim;
  const double l = static_cast<double>(std::max<std::int64_t>(0, lift));
  const double width = d * params.blackNoiseStdDev;
  // The caller has filled the table with zeros, so returning here means no suppression.
  if (width == 0 || !std::isfinite(width)) return;
  for (std::int32_t i = 0; i < params.maxValue; ++i) {
    const double z = (i - f) / width;
    // With 0.5 stops and a lift of 20, entries up to f get 10; one width above f the factor is
    // 0.607 and the entry gets 6.
    const double g = i <= f ? 1.0 : std::exp(-0.5 * z * z);
    results.blackNoiseLut[static_cast<std::size_t>(i)] = shastaRound(params.blackNoiseSuppStops * g * l);
  }
}

// Derives the secondary tables from the finished tone table, so generateToneLut must run first.
// Slopes come first, because saturation and texture are computed from them.
void Shasta::generateOtherLuts() {
  shastaGuard(kShastaGenerateFile, "Shasta::generateOtherLuts", [&] {
    requireGreyInTable(params, results, "Shasta::generateOtherLuts");
    const std::size_t size = static_cast<std::size_t>(params.maxValue) + 1;
    // Without a full tone table every table gets a neutral 1 and nothing is dumped.
    if (results.toneLut.size() < size) {
      results.toneLut.assign(size, 1);
      for (auto *table : {&results.shadowDesatLut, &results.slopeLut, &results.astLut, &results.ataLut})
        table->assign(size, 1.0);
      return;
    }
    const std::vector<std::int32_t> &tone = results.toneLut;
    std::vector<double> &slope = results.slopeLut;
    slope.assign(size, 1.0);
    // A table too short for a window of 41 keeps slope 1.
    if (size >= 41) {
      for (std::size_t k = 20; k + 20 < size; ++k)
        slope[k] = std::max(0.01, (tone[k + 20] - tone[k - 20]) / 40.0);
      // The first and last 20 entries lack a full window and copy the nearest computed slope.
      std::fill(slope.begin(), slope.begin() + 20, slope[20]);
      std::fill(slope.end() - 20, slope.end(), slope[size - 21]);
      shastaSmooth(slope, 20);
    }

    const std::size_t n = static_cast<std::size_t>(results.neutralBalance);
    const double cvpb = params.codeValuesPerButton;
    results.astLut.assign(size, 1.0);
    results.ataLut.assign(size, 1.0);
    for (std::size_t i = 0; i < size; ++i) {
      // The grey entry itself counts as highlight.
      const bool shadow = i < n;
      const double delta = shadow ? results.shadowDelta : results.highlightDelta;
      const double sat = shadow ? (delta <= 0 ? params.shadowExpSatFactor : params.shadowCompSatFactor)
                                : (delta <= 0 ? params.highlightExpSatFactor : params.highlightCompSatFactor);
      const double txt = shadow ? (delta <= 0 ? params.shadowExpTxtFactor : params.shadowCompTxtFactor)
                                : (delta <= 0 ? params.highlightExpTxtFactor : params.highlightCompTxtFactor);
      // Compression never raises saturation: a slope of 1 or more gives 1. With a factor of 0.5, a
      // slope of 0.8 gives 0.9.
      const bool flatSat = delta == 0 || (delta > 0 && slope[i] >= 1);
      results.astLut[i] = flatSat ? 1.0 : 1 + sat * (slope[i] - 1);
      // Texture is also left at 1 where expansion meets a slope below 1, although saturation
      // follows the slope there. For slope 0.9 and factors of 0.5, saturation is 0.95 and texture
      // 1.
      const bool flatTxt = flatSat || (delta < 0 && slope[i] < 1);
      // The limit applies to the flat value too, so a limit below 1 lowers every entry above it.
      results.ataLut[i] = std::min(params.txtAmpLimit, flatTxt ? 1.0 : 1 + txt * (slope[i] - 1));
    }
    shastaSmooth(results.astLut, shastaRound(params.satSmoothingWidth * cvpb * 2.5));
    shastaSmooth(results.ataLut, shastaRound(params.txtSmoothingWidth * cvpb * 2.5));

    results.shadowDesatLut.assign(size, 1.0);
    const double k = params.shadowDesatDim * cvpb * 0.80075;
    // A width of 0 or less leaves the table at 1 and avoids dividing by k.
    if (k > 0) {
      const double minDesat = params.shadowMinDesat;
      const double blend = params.shadowDesatBlend;
      for (std::size_t i = 0; i < size; ++i) {
        // The index is made signed before black is subtracted, since an unsigned difference would
        // wrap. Entries below black count as x = 0 and get the minimum.
        const double x = std::max(static_cast<double>(static_cast<std::int64_t>(i) - results.black), 0.0);
        const double bell = 1 + (minDesat - 1) * std::exp(-x * x / (2 * k * k));
        const double ramp = std::max(minDesat, std::min(1.0, minDesat + x * (1 - minDesat) / (3 * k)));
        // Both shapes start at the minimum at black; the ramp reaches 1 at 3k, the bell only
        // approaches it. With a minimum of 0.4, x = 1.5k gives 0.7 on the ramp and about 0.81 on
        // the bell.
        results.shadowDesatLut[i] = (1 - blend) * bell + blend * ramp;
      }
    }
    writeTable(debugHandler, results.shadowDesatLut, "shadowDesatLut.lut");
    writeTable(debugHandler, results.slopeLut, "slopeLut.lut");
    writeTable(debugHandler, results.astLut, "astLut.lut");
    writeTable(debugHandler, results.ataLut, "ataLut.lut");
  });
}
