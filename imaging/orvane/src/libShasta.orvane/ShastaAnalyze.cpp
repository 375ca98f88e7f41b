// Shasta's analysis of one frame: aims, percentile points, white, the
// curve's inputs, slopes and deltas, and the pixel operation's switches.
#include <algorithm>
#include <cmath>

#include "IemHistogram.h"
#include "Shasta.h"
#include "ShastaCurve.h"
#include "histogramPercentile.h"
#include "shastaGuard.h"

namespace shasta_analyze {

const char *const kShastaAnalyzeFile = ".\\ShastaAnalyze";

// Runs before any result is changed. `computeWhite` reads planes 1 and 2 of the block average; of
// the sampled image only plane 0 is used, yet it must have three as well.
void requireThreePlanes(const IemTImage<short> &image, const char *which) {
  if (image.getBody() == nullptr || image.getNumPlanes() < 3)
    throw IemError(IemErrDepthMismatch, std::string("The ") + which + " image must have three planes.",
                   kShastaAnalyzeFile, __LINE__, "Shasta::analyze");
}

// Copies the counts, so the results can outlive the local histogram.
std::vector<std::int32_t> countsOf(const IemHistogram &histogram) {
  const IemHistogramData &data = *histogram.getBody();
  return std::vector<std::int32_t>(data.counts, data.counts + data.binCount);
}

std::int32_t percentilePoint(const IemHistogram &histogram, double percent) {
  return shastaTrunc(histogramPercentile(histogram, percent));
}

// aim / input relative to the grey, 0 for an input on the grey.
double slopeOf(std::int32_t aim, std::int32_t input, std::int32_t n) {
  // Above 1 the aim lies further from the grey than the input, which means expansion. With n =
  // 1000, aim 1400 and input 1200 the slope is 400 / 200 = 2. An input on the grey would divide by
  // zero.
  return input == n ? 0.0 : static_cast<double>(aim - n) / static_cast<double>(input - n);
}

double analysisClamp01(double value) { return std::min(1.0, std::max(0.0, value)); }

}  // namespace shasta_analyze

using namespace shasta_analyze;

void Shasta::analyze(const IemTImage<short> &blockAverage, const IemTImage<short> &sampled,
                     std::int32_t neutralBalance, std::int32_t black, std::int32_t noisyBlack, std::int32_t white) {
  shastaGuard(kShastaAnalyzeFile, "Shasta::analyze", [&] {
    // The histograms get maxValue + 1 bins, so this range keeps them between 2 and 65536.
    if (params.maxValue < 1 || params.maxValue > 65535)
      throw IemError(IemErrBadArgument, "maxValue must be from 1 to 65535.", kShastaAnalyzeFile, __LINE__,
                     "Shasta::analyze");
    requireThreePlanes(blockAverage, "block-average");
    requireThreePlanes(sampled, "sampled");
    if (debugHandler != nullptr) {
      debugHandler->writeImage(sampled, "sampled");
      debugHandler->writeImage(blockAverage, "blockAvg");
    }
    results.neutralBalance = neutralBalance;
    results.black = black;
    results.noisyBlack = noisyBlack;
    results.white = white;
    // The order matters: the aims need the neutral balance, the percentile points are held within
    // black and white, and `computeWhite` uses the two highlight points as its luminance window.
    computeAims();
    computePercentilePoints(blockAverage, sampled);
    computeWhite(blockAverage);
    // `computeSlopesAndDeltas` moves these inputs in place, while the percentile points keep their
    // measured values.
    results.extShadowIn = results.cumExtShadowPt;
    results.shadowIn = results.cumShadowPt;
    results.highlightIn = results.cumHighlightPt;
    results.extHighlightIn = results.cumExtHighlightPt;
    const std::int32_t span =
        (results.cumHighlightPt + results.cumExtHighlightPt - results.cumExtShadowPt - results.cumShadowPt) / 2;
    // `span` is the mean of the inner and outer ranges. Points 400, 600, 1400 and 1600 give (1400
    // + 1600 - 400 - 600) / 2 = 1000; with 80 code values per button the dynamic range is 1000 /
    // 200 = 5.
    results.dynamicRange = span / (params.codeValuesPerButton * 2.5);
    computeSlopesAndDeltas();
    // The gains act after the delta limits and before the switches are chosen, so they can change
    // the choice. A delta of exactly 0 counts as not compressed.
    results.shadowDelta *= params.shadowDeltaGain;
    results.highlightDelta *= params.highlightDeltaGain;
    const bool shadowCompressed = results.shadowDelta > 0;
    const bool highlightCompressed = results.highlightDelta > 0;
    // Policy 2 keeps the filter off in every case and policy 3 keeps it on. Other policies filter
    // only when at least one side is compressed. The texture table is left out when both sides are
    // compressed, and is never switched on without the filter, because `apply` has a texture plane
    // only then.
    const std::int32_t policy = params.filterPolicy;
    results.bAstOn = true;
    if (shadowCompressed && highlightCompressed) {
      results.bAtaOn = false;
      results.bFilterOn = policy != 2;
    } else if (!shadowCompressed && !highlightCompressed) {
      results.bAtaOn = results.bFilterOn = policy == 3;
    } else {
      results.bAtaOn = results.bFilterOn = policy != 2;
    }
  });
}

void Shasta::computeAims() {
  const double cvpb = params.codeValuesPerButton;
  const std::int32_t n = results.neutralBalance;
  // Each position is a distance in code values: 0.5 aggressiveness times 6 buttons times 80 code
  // values gives 240. Black is measured from `metricGray`, the other four from the neutral
  // balance.
  results.blackPos = shastaRound(params.blackAggr * params.blackButtons * cvpb);
  results.blackAim = params.metricGray - results.blackPos;
  results.extShadowPos = shastaRound(cvpb * params.extShadowAggr * params.extShadowButtons);
  results.extShadowAim = n - results.extShadowPos;
  results.shadowPos = shastaRound(cvpb * params.shadowAggr * params.shadowButtons);
  results.shadowAim = n - results.shadowPos;
  results.highlightPos = shastaRound(cvpb * params.highlightAggr * params.highlightButtons);
  results.highlightAim = n + results.highlightPos;
  results.extHighlightPos = shastaRound(cvpb * params.extHighlightAggr * params.extHighlightButtons);
  results.extHighlightAim = n + results.extHighlightPos;
  // Forces extShadowAim < shadowAim < n < highlightAim < extHighlightAim. The inner aim of each
  // side is corrected first because the outer one is tested against it: with n = 1000 and both
  // highlight aims at 1000 they become 1001 and 1002. The curves later rely on aims that differ
  // from the grey.
  if (results.shadowAim >= n) results.shadowAim = n - 1;
  if (results.extShadowAim >= results.shadowAim) results.extShadowAim = results.shadowAim - 1;
  if (results.highlightAim <= n) results.highlightAim = n + 1;
  if (results.extHighlightAim <= results.highlightAim) results.extHighlightAim = results.highlightAim + 1;
}

void Shasta::computePercentilePoints(const IemTImage<short> &blockAverage, const IemTImage<short> &sampled) {
  // One bin per code value, so bin numbers and luminance values coincide.
  const std::uint32_t bins = static_cast<std::uint32_t>(params.maxValue) + 1;
  const IemHistogram average(blockAverage.getTPlane(0), bins, 0, params.maxValue);
  const IemHistogram sample(sampled.getTPlane(0), bins, 0, params.maxValue);
  results.avgHistogram = countsOf(average);
  results.samHistogram = countsOf(sample);
  if (debugHandler != nullptr) {
    for (const auto &[values, name] : {std::pair{&results.avgHistogram, "avgHistogram.hist"},
                                       std::pair{&results.samHistogram, "samHistogram.hist"}})
      debugHandler->writeTArray(static_cast<std::int32_t>(values->size()), values->data(), 8, 8, name);
  }
  // The `avgCum` and `samCum` values stay as measured; only the `cum` points are adjusted below.
  results.avgCumExtShadowPt = percentilePoint(average, params.extShadowPercent);
  results.avgCumExtHighlightPt = percentilePoint(average, params.extHighlightPercent);
  results.cumExtShadowPt = results.avgCumExtShadowPt;
  results.cumShadowPt = percentilePoint(average, params.shadowPercent);
  results.cumHighlightPt = percentilePoint(average, params.highlightPercent);
  results.cumExtHighlightPt = results.avgCumExtHighlightPt;
  results.samCumExtShadowPt = percentilePoint(sample, params.extShadowPercent);
  results.samCumExtHighlightPt = percentilePoint(sample, params.extHighlightPercent);
  // Moves the extreme highlight part of the way towards the sampled image's point, by a limited
  // step. With 1500 in the average, 1700 in the sample and a multiplier of 0.5, the step is 100
  // and the point becomes 1600, if the limit allows it.
  if (params.highlightDiffMult > 0) {
    const std::int32_t d =
        std::min(shastaRound(params.highlightDiffLimit * params.codeValuesPerButton * 2.5),
                 shastaRound((results.samCumExtHighlightPt - results.cumExtHighlightPt) * params.highlightDiffMult));
    if (d > 0) results.cumExtHighlightPt += d;
    // Stops a multiplier above 1 from overshooting the sampled point. It also pulls the point down
    // when the sampled one is the lower of the two, although a negative step is not added.
    results.cumExtHighlightPt = std::min(results.cumExtHighlightPt, results.samCumExtHighlightPt);
  }
  // Comes after the highlight step, so that step cannot carry the point past white.
  results.cumExtShadowPt = std::max(results.cumExtShadowPt, results.black);
  results.cumShadowPt = std::max(results.cumShadowPt, results.black);
  results.cumHighlightPt = std::min(results.cumHighlightPt, results.white);
  results.cumExtHighlightPt = std::min(results.cumExtHighlightPt, results.white);
}

// Averages the chroma of the block-average pixels whose luminance lies between the two highlight
// points, both ends included, and derives the white's saturation and compression ratio from it.
void Shasta::computeWhite(const IemTImage<short> &blockAverage) {
  const IemTPlane<short> &luminance = blockAverage.getTPlane(0);
  const IemTPlane<short> &greenMagenta = blockAverage.getTPlane(1);
  const IemTPlane<short> &illuminant = blockAverage.getTPlane(2);
  double sumGm = 0;
  double sumIll = 0;
  std::int64_t count = 0;
  for (std::int32_t row = 0; row < blockAverage.getRows(); ++row) {
    const short *l = luminance.getRow(row);
    const short *gm = greenMagenta.getRow(row);
    const short *ill = illuminant.getRow(row);
    for (std::int32_t col = 0; col < blockAverage.getCols(); ++col) {
      if (l[col] < results.cumHighlightPt || l[col] > results.cumExtHighlightPt) continue;
      sumGm += gm[col];
      sumIll += ill[col];
      ++count;
    }
  }
  // Set ahead of the early returns, so 1 is the result whenever no ratio is worked out.
  results.whitePointRatio = 1.0;
  // The window can be empty, for instance when the extreme point was pulled below the highlight
  // point.
  if (count == 0) {
    results.whiteGm = results.whiteIll = results.whiteSat = 0;
    return;
  }
  results.whiteGm = sumGm / static_cast<double>(count);
  results.whiteIll = sumIll / static_cast<double>(count);
  // The distance from neutral: means of 30 and 40 give 50.
  results.whiteSat = std::sqrt(results.whiteGm * results.whiteGm + results.whiteIll * results.whiteIll);
  if (!params.bUseWhitePtCompression) return;
  const double lo = params.whiteSatLowerLimit * params.codeValuesPerButton;
  const double hi = params.codeValuesPerButton * params.whiteSatUpperLimit;
  // Limits that are negative or out of order leave the ratio at 1. Past this test hi is greater
  // than lo, so the division is sound.
  if (lo < 0 || lo >= hi || results.whiteSat <= lo) return;
  // Falls in a straight line from 1 at the lower limit to 0 at the upper: limits 40 and 120 with a
  // saturation of 60 give 60 / 80 = 0.75.
  results.whitePointRatio = results.whiteSat >= hi ? 0.0 : (hi - results.whiteSat) / (hi - lo);
}

// Adjusts the four inputs in place, step by step, and then derives slopes and deltas from the
// adjusted values. It needs the aims in strict order, as `computeAims` leaves them.
void Shasta::computeSlopesAndDeltas() {
  ShastaResults &r = results;
  const std::int32_t n = r.neutralBalance;
  r.extShadowDelta = r.shadowDelta = r.highlightDelta = r.extHighlightDelta = 0;

  // 1. Inputs on the wrong side of the grey are put back in order.
  if (!(r.extShadowIn < r.shadowIn && r.shadowIn < n && n < r.highlightIn && r.highlightIn < r.extHighlightIn)) {
    // Half the distance between the inner inputs, taken before either is changed. If the shadow
    // input lies above the grey, say 1200 with a highlight of 1800 and n = 1000, h is 300 and the
    // shadow input becomes 700. Without a positive distance the aim itself is used.
    const std::int32_t h = (r.highlightIn - r.shadowIn) / 2;
    if (r.shadowIn >= n) {
      r.shadowIn = h > 0 ? n - h : r.shadowAim;
      r.extShadowIn = r.extShadowAim;
    }
    if (n >= r.highlightIn) {
      r.highlightIn = h > 0 ? n + h : r.highlightAim;
      r.extHighlightIn = r.extHighlightAim;
    }
    // The outer inputs yield to the inner ones, which leaves at least one code value between them.
    if (r.extShadowIn >= r.shadowIn) r.extShadowIn = r.shadowIn - 1;
    if (r.highlightIn >= r.extHighlightIn) r.extHighlightIn = r.highlightIn + 1;
  }

  // 2. Expansion limits: an input moves part of the way to its aim, and no
  // further than the largest slope allows.
  params.highlightMaxExpSlope = std::max(params.highlightMaxExpSlope, 1.0);
  // At 1 or more, a limit makes `cap` place the input between the grey and its aim, and never
  // divides by zero. The corrected limits and scales stay in `params`.
  params.shadowMaxExpSlope = std::max(params.shadowMaxExpSlope, 1.0);
  // A scale of 1 leaves an input where it was measured, for full expansion; 0 moves it onto its
  // aim, for none.
  params.shadowExpScale = analysisClamp01(params.shadowExpScale);
  params.highlightExpScale = analysisClamp01(params.highlightExpScale);
  // Moves an input away from the grey until its slope equals the limit: n = 1000, aim 1400 and
  // input 1100 have slope 4, so a limit of 2 moves the input to 1200.
  auto cap = [n](std::int32_t aim, std::int32_t &input, double maxSlope) {
    if (slopeOf(aim, input, n) > maxSlope) input = n + shastaRound((aim - n) / maxSlope);
  };
  // Only when the shadows are to be expanded. With scale 0.25, input 800 and aim 600 the input
  // drops by 0.75 * 200 = 150 to 650. The outer input moves along with it, whichever side of its
  // own aim it lies on.
  if (r.shadowAim < r.shadowIn) {
    r.shadowIn -= shastaRound((1 - params.shadowExpScale) * (r.shadowIn - r.shadowAim));
    r.extShadowIn -= shastaRound((1 - params.shadowExpScale) * (r.extShadowIn - r.extShadowAim));
    cap(r.shadowAim, r.shadowIn, params.shadowMaxExpSlope);
  }
  const std::int32_t highlightBefore = r.highlightIn;
  const std::int32_t extHighlightBefore = r.extHighlightIn;
  if (r.highlightIn < r.highlightAim) {
    r.highlightIn += shastaRound((r.highlightAim - r.highlightIn) * (1 - params.highlightExpScale));
    cap(r.highlightAim, r.highlightIn, params.highlightMaxExpSlope);
  }
  if (r.extHighlightIn < r.extHighlightAim) {
    // The factor equals (1 - scale) / 2, half the inner rate: at scale 0.5 the inner input covers
    // half its gap and the outer one a quarter.
    r.extHighlightIn +=
        shastaRound((1 - (params.highlightExpScale + 1) * 0.5) * (r.extHighlightAim - r.extHighlightIn));
    cap(r.extHighlightAim, r.extHighlightIn, params.highlightMaxExpSlope);
  }
  // The outer input moves up at least as far as the inner one did, so the gap between them cannot
  // shrink and their order holds.
  r.extHighlightIn = std::max(r.extHighlightIn, extHighlightBefore + (r.highlightIn - highlightBefore));

  // 3. and 4. The black and white limits.
  const std::int32_t blackLimit =
      r.black + shastaRound(params.minBlackOffset * params.codeValuesPerButton * 2.5);
  // Keeps the shadow input a minimum distance above black: black 200, offset 0.5 and 80 code
  // values per button give a limit of 300. When it applies, the outer input goes exactly onto
  // black.
  if (r.shadowIn < blackLimit) {
    r.shadowIn = blackLimit;
    r.extShadowIn = r.black;
  }
  if (r.extShadowIn < r.black) r.extShadowIn = r.black;
  // A white of 0 or less skips these limits.
  if (r.white > 0) {
    r.extHighlightIn = std::min(r.extHighlightIn, r.white);
    r.extHighlightIn = std::min(
        r.extHighlightIn, r.highlightIn + shastaRound(params.maxWhiteOffset * params.codeValuesPerButton * 2.5));
    // Here the inner input gives way, because the outer one is already bound by white.
    if (r.highlightIn >= r.extHighlightIn) r.highlightIn = r.extHighlightIn - 1;
  }
  r.extShadowSlope = slopeOf(r.extShadowAim, r.extShadowIn, n);
  r.shadowSlope = slopeOf(r.shadowAim, r.shadowIn, n);
  r.highlightSlope = slopeOf(r.highlightAim, r.highlightIn, n);
  r.extHighlightSlope = slopeOf(r.extHighlightAim, r.extHighlightIn, n);

  // 5. The deltas: how far each aim moves on the curve through its input.
  const double ha = r.highlightAim - n;
  const double hi = r.highlightIn - n;
  const double ea = r.extHighlightAim - n;
  const double ei = r.extHighlightIn - n;
  const double sa = r.shadowAim - n;
  const double si = r.shadowIn - n;
  const double esa = r.extShadowAim - n;
  const double esi = r.extShadowIn - n;
  // Positive means compression, which is how `analyze` reads the sign: an aim offset of 400 that
  // the curve takes to 360 gives a delta of 40. The shadow lines subtract the other way round
  // because their offsets are negative.
  r.highlightDelta = ha - shastaRound(ShastaCurve::curve(ha, hi, ha, ShastaCurve::scale(ha, hi, ha)));
  // Evaluated at the inner aim `ha` too, but on the curve fitted to the outer pair, so both
  // highlight deltas are measured at the same place.
  r.extHighlightDelta = ha - shastaRound(ShastaCurve::curve(ha, ei, ea, ShastaCurve::scale(ea, ei, ea)));
  r.shadowDelta = shastaRound(ShastaCurve::curve(sa, si, sa, ShastaCurve::scale(sa, si, sa))) - sa;
  r.extShadowDelta = shastaRound(ShastaCurve::curve(sa, esi, esa, ShastaCurve::scale(esa, esi, esa))) - sa;
  // When the shadows are expanded, the extreme shadows may not be expanded more.
  if (r.shadowDelta < 0 && r.extShadowDelta < r.shadowDelta) r.extShadowDelta = r.shadowDelta;

  // 6. Within the largest expansion and compression.
  const double lowest = shastaTrunc(-params.maxExpDelta * params.codeValuesPerButton);
  const double highest = shastaTrunc(params.maxCompDelta * params.codeValuesPerButton);
  // The negative bound limits expansion and the positive one compression. A largest expansion of
  // 2.5 with 80 code values per button gives a lower bound of -200.
  for (double *delta : {&r.extShadowDelta, &r.shadowDelta, &r.highlightDelta, &r.extHighlightDelta})
    *delta = std::min(highest, std::max(lowest, *delta));
}
