// autoGo: the black and white levels of the darkest and brightest few per
// cent of the picture, a linear correction per channel that brings them to
// the neutral levels, and a partial further correction of the one channel
// whose relation to the other two disagrees most.
#include <algorithm>
#include <cmath>

#include "OrvDyefadePreProcessor.h"
#include "orvNoError.h"

namespace orv_dyefade_auto_go {

const char *const kOrvDyefadePreProcessorAutoGoFile = "src\\libDyefade.orvane\\OrvDyefadePreProcessor";

// One bin for each whole value of R + G + B. With 12-bit samples on the 8-bit scale the sum stays
// below 768, so the bins suffice.
constexpr std::int32_t kBins = 1000;
// Marks bins outside the measured range. Read as a share, it pushes the running total below 0 from
// the low end or above 100 from the high end, and either ends the grouping loop.
constexpr float kOutsideShare = -99.99f;
// Fills slots that have no pixels. Whether a slot is usable is decided by its count, and in a
// weighted mean the count of 0 cancels this value.
constexpr float kNoRunningMean = 9999.99f;
// The low groups take slots from 1 up, the high ones from 999 down; each
// end keeps to its half so that neither overwrites the other.
constexpr std::int32_t kLowSlotsEnd = 499;
constexpr std::int32_t kHighSlotsEnd = 500;

OrvErrorPtr fail(std::uint32_t code, const char *message, std::int32_t line) {
  return OrvError::create(code, "calculateAutoGo", message, kOrvDyefadePreProcessorAutoGoFile, line);
}

inline std::int32_t binOf(float value) {
  const float t = std::trunc(value);
  // Written as a negated test so that a value that is not a number also lands in bin 0. Otherwise
  // 412.7 goes to bin 412, and 999 and above share the last bin.
  if (!(t > 0.0f)) return 0;
  return t >= static_cast<float>(kBins - 1) ? kBins - 1 : static_cast<std::int32_t>(t);
}

// Second moments and means of the included pixels.
struct Moments {
  // The products are raw means of x_c * x_d, not taken about the mean. With them deviation can
  // score any set of gains and offsets without another pass over the pixels.
  double mean[3];
  double product[3][3];
};

// 3 E[(2x'_i - x'_j - x'_l)^2] / range for the linear maps x'_c = g_c x_c + d_c.
double deviation(const Moments &m, const double *g, const double *d, std::int32_t i, double range) {
  // The weighted sum is twice channel i less the other two, after the maps; a pixel whose mapped
  // channels are equal adds nothing. Expanding the square leaves only means and products, which
  // the moments hold.
  double a[3];
  for (std::int32_t c = 0; c < 3; ++c) a[c] = c == i ? 2.0 * g[c] : -g[c];
  double constant = 0.0;
  for (std::int32_t c = 0; c < 3; ++c) constant += c == i ? 2.0 * d[c] : -d[c];
  double square = constant * constant;
  for (std::int32_t p = 0; p < 3; ++p) {
    square += 2.0 * constant * a[p] * m.mean[p];
    for (std::int32_t q = 0; q < 3; ++q) square += a[p] * a[q] * m.product[p][q];
  }
  return 3.0 * square / range;
}

// The value at x of the straight line through (x1, y1) and (x2, y2); the
// mean of the two values when the points share their x.
double lineAt(double x1, double y1, double x2, double y2, double x) {
  if (x1 == x2) return (y1 + y2) * 0.5;
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

double spreadOf(const double *v) {
  // Half the sum of the squared differences between the three pairs, so equal values give 0 and 1,
  // 1, 2 gives 6 - 5 = 1. Rounding can push it just below 0, which the square roots taken later
  // could not bear.
  const double s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - v[0] * v[1] - v[1] * v[2] - v[0] * v[2];
  return s > 0.0 ? s : 0.0;
}

}  // namespace orv_dyefade_auto_go

std::int32_t OrvDyefadePreProcessor::bestChannel(const double score[3]) {
  std::int32_t best = 0;
  for (std::int32_t i = 1; i < 3; ++i)
    if (score[i] < score[best]) best = i;
  return best;
}

OrvErrorPtr OrvDyefadePreProcessor::calculateAutoGo() {
  using orv_dyefade_auto_go::fail;
  OrvDyefadePlaneSet sums;
  OrvDyefadePlaneSet input;
  OrvDyefadePlaneSet output;
  OrvErrorPtr result = orvNoError;
  try {
    result = autoCrop(analysisPlanes);
    if (result != orvNoError) return result;
    // The sums cover the crop only, input and output the whole picture: levels are measured inside
    // the border, but the correction goes to every pixel.
    if (!sums.allocate(1, static_cast<std::size_t>(cropCount)))
      result = fail(202, "Can't allocate pTmpImg_w image", __LINE__);
    else if (!input.allocate(3, static_cast<std::size_t>(pixelCount)))
      result = fail(202, "Can't allocate pTmpImg_a image", __LINE__);
    else if (!output.allocate(3, static_cast<std::size_t>(pixelCount)))
      result = fail(202, "Can't allocate pTmpImg_aout image", __LINE__);
    else
      runAutoGo(sums[0], input, output);
  } catch (...) {
    result = fail(1, "Can't calculate AutoGo", __LINE__);
  }
  cropPlanes.release();
  return result;
}

void OrvDyefadePreProcessor::runAutoGo(float *sum, OrvDyefadePlaneSet &input, OrvDyefadePlaneSet &output) {
  using orv_dyefade_auto_go::binOf;
  using orv_dyefade_auto_go::deviation;
  using orv_dyefade_auto_go::kBins;
  using orv_dyefade_auto_go::kHighSlotsEnd;
  using orv_dyefade_auto_go::kLowSlotsEnd;
  using orv_dyefade_auto_go::kNoRunningMean;
  using orv_dyefade_auto_go::kOutsideShare;
  using orv_dyefade_auto_go::lineAt;
  using orv_dyefade_auto_go::spreadOf;
  float *crop[3] = {cropPlanes[0], cropPlanes[1], cropPlanes[2]};
  const std::size_t count = static_cast<std::size_t>(cropCount);

  // Measurement.
  for (std::size_t i = 0; i < count; ++i) sum[i] = crop[0][i] + crop[1][i] + crop[2][i];
  float largest = 0.0f;
  float smallest = 0.0f;
  findMinMax(sum, count, largest, smallest);
  const float middle = (std::trunc(largest) + std::trunc(smallest)) * 0.5f;
  // Both ends start in the middle of the sum range and move outwards over the pixels that are
  // kept, so they describe the measured pixels, not the excluded extremes.
  std::int32_t runMin = static_cast<std::int32_t>(std::trunc(middle));
  std::int32_t runMax = runMin;
  // Must come after the sums, because it overwrites excluded pixels with -100 in the crop. The sum
  // plane keeps their real values, which is why the loop below tests the crop.
  excludeCropExtremes();

  std::int32_t binCount[kBins] = {};
  float binMean[kBins][3] = {};
  double s1[3] = {0.0, 0.0, 0.0};
  double s2[3][3] = {};
  std::int64_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Excluded pixels hold -100 in red as well, and a kept pixel lies above red's truncated
    // minimum, so red alone decides.
    if (!(crop[0][i] > 0.0f)) continue;
    const std::int32_t whole = static_cast<std::int32_t>(std::trunc(std::max(std::min(sum[i], 1e6f), -1e6f)));
    if (sum[i] < static_cast<float>(runMin)) runMin = whole;
    else if (sum[i] > static_cast<float>(runMax)) runMax = whole;
    const std::int32_t bin = binOf(sum[i]);
    ++binCount[bin];
    for (std::int32_t c = 0; c < 3; ++c) {
      binMean[bin][c] += crop[c][i];
      s1[c] += crop[c][i] * 0.005;
      for (std::int32_t d = 0; d < 3; ++d) s2[c][d] += crop[c][i] * static_cast<double>(crop[d][i]) * 0.000025;
    }
    ++n;
  }
  // Both ends serve as bin indices from here on.
  runMin = std::max(0, std::min(runMin, kBins - 1));
  runMax = std::max(0, std::min(runMax, kBins - 1));

  // Without pixels to measure (a flat picture, say) the picture is left as
  // it is: unit gains, no offsets, the full 8-bit range as its levels.
  const auto leaveUncorrected = [&] {
    redGain = greenGain = blueGain = 1.0f;
    redOffset = greenOffset = blueOffset = 0.0f;
    for (std::int32_t c = 0; c < 3; ++c) {
      loLevel[c] = 0.0f;
      hiLevel[c] = 255.0f;
    }
    strength = 0.0f;
    lowSpread = 0.0f;
    highSpread = 0.0f;
  };
  // The early returns all come before analysisPlanes is written, so unit gains always go with
  // unchanged planes.
  if (n == 0) return leaveUncorrected();

  orv_dyefade_auto_go::Moments moments;
  double sd[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    // Undoes the scales used while summing: 200 for 0.005 and 40000 for its square, 0.000025.
    moments.mean[c] = s1[c] / static_cast<double>(n) * 200.0;
    for (std::int32_t d = 0; d < 3; ++d) moments.product[c][d] = s2[c][d] / static_cast<double>(n) * 40000.0;
  }
  for (std::int32_t c = 0; c < 3; ++c) {
    const double variance = moments.product[c][c] - moments.mean[c] * moments.mean[c];
    sd[c] = variance > 0.0 ? std::sqrt(variance) : 0.0;
  }

  float share[kBins];
  std::fill(share, share + kBins, kOutsideShare);
  for (std::int32_t b = runMin; b <= runMax; ++b) {
    // Shares are in per cent: 30 of 20000 pixels give 0.15. The channel sums of each bin become
    // means in the same pass.
    share[b] = static_cast<float>(binCount[b]) * 100.0f / static_cast<float>(n);
    if (binCount[b] > 0)
      for (std::int32_t c = 0; c < 3; ++c) binMean[b][c] /= static_cast<float>(binCount[b]);
  }

  // Groups of at least 0.1 per cent from either end; a share is read one
  // bin ahead of the bin just added.
  std::int64_t groupCount[kBins] = {};
  float groupMean[kBins][3] = {};
  float cumulative[kBins] = {};
  const auto addBin = [&](std::int32_t b, std::int64_t &pixels, double *sums) {
    pixels += binCount[b];
    for (std::int32_t c = 0; c < 3; ++c) sums[c] += static_cast<double>(binCount[b]) * binMean[b][c];
  };
  const auto closeGroup = [&](std::int32_t k, std::int64_t pixels, const double *sums, float total) {
    groupCount[k] = pixels;
    for (std::int32_t c = 0; c < 3; ++c)
      groupMean[k][c] = pixels > 0 ? static_cast<float>(sums[c] / static_cast<double>(pixels)) : 0.0f;
    cumulative[k] = total;
  };
  float total = 0.0f;
  std::int32_t pointer = runMin - 1;
  for (std::int32_t k = 1; total >= 0.0f && total <= 50.0f && k <= kLowSlotsEnd && pointer < kBins - 2; ++k) {
    ++pointer;
    std::int64_t pixels = 0;
    double sums[3] = {0.0, 0.0, 0.0};
    float s = 0.0f;
    while (s < 0.1f && pointer <= kBins - 2) {
      addBin(pointer, pixels, sums);
      s += share[pointer + 1];
      ++pointer;
    }
    // Steps back to the last bin added, since the outer loop moves on before it reads. From bin
    // 90, with shares 0.04 for bin 91 and 0.07 for bin 92, the group takes bins 90 and 91, closes
    // at 0.11, and the next one starts at 92.
    --pointer;
    total += s;
    closeGroup(k, pixels, sums, total);
  }
  // The mirror of the low side: the total falls from 100, so a slot above 96 belongs to the
  // brightest 4 per cent.
  total = 100.0f;
  pointer = runMax + 1;
  for (std::int32_t k = kBins - 1; total >= 50.0f && total <= 100.0f && k >= kHighSlotsEnd && pointer > 1; --k) {
    --pointer;
    std::int64_t pixels = 0;
    double sums[3] = {0.0, 0.0, 0.0};
    float s = 0.0f;
    while (s < 0.1f && pointer >= 1) {
      addBin(pointer, pixels, sums);
      s += share[pointer - 1];
      --pointer;
    }
    ++pointer;
    total -= s;
    closeGroup(k, pixels, sums, total);
  }

  // Running means from either end.
  std::int64_t runningCount[kBins] = {};
  float runningMean[kBins][3];
  for (auto &slot : runningMean) std::fill(slot, slot + 3, kNoRunningMean);
  const auto startSlot = [&](std::int32_t k) {
    runningCount[k] = groupCount[k];
    if (groupCount[k] > 0) std::copy(groupMean[k], groupMean[k] + 3, runningMean[k]);
  };
  const auto combine = [&](std::int32_t k, std::int32_t previous) {
    // Means are weighted by pixels: 100 pixels at 20 and 300 at 24 give 23. Without pixels on
    // either side the slot keeps its filler and a count of 0.
    const std::int64_t all = runningCount[previous] + groupCount[k];
    runningCount[k] = all;
    if (all == 0) return;
    for (std::int32_t c = 0; c < 3; ++c)
      runningMean[k][c] = static_cast<float>(
          (static_cast<double>(runningCount[previous]) * runningMean[previous][c] +
           static_cast<double>(groupCount[k]) * groupMean[k][c]) /
          static_cast<double>(all));
  };
  startSlot(1);
  startSlot(kBins - 1);
  // Each pass walks away from its own end, because combine needs the neighbour's finished running
  // mean. Slots that no group filled have a cumulative share of 0, pass this test and merely carry
  // on what the slot before them holds.
  for (std::int32_t k = 2; k <= kBins - 2; ++k)
    if (cumulative[k] < 4.0f) combine(k, k - 1);
  for (std::int32_t k = kBins - 2; k >= 2; --k)
    if (cumulative[k] > 96.0f) combine(k, k + 1);

  // Black and white slots; a slot without pixels is never taken.
  std::int32_t loK = -1;
  std::int32_t hiK = kBins;
  for (std::int32_t c = 0; c < 3; ++c) {
    std::int32_t black = runningCount[1] > 0 ? 1 : -1;
    std::int32_t white = runningCount[kBins - 1] > 0 ? kBins - 1 : -1;
    for (std::int32_t k = 1; k <= kBins - 1; ++k) {
      if (runningCount[k] <= 0) continue;
      // Cumulative shares below 4 mark candidates for black, those above 96 for white; within them
      // each channel looks for its own darkest and brightest running mean.
      if (cumulative[k] < 4.0f && (black < 0 || runningMean[k][c] < runningMean[black][c])) black = k;
      if (cumulative[k] > 96.0f && (white < 0 || runningMean[k][c] > runningMean[white][c])) white = k;
    }
    if (black < 0 || white < 0) return leaveUncorrected();
    // One black and one white slot serve all three channels, so their levels come from the same
    // pixels. The innermost choice wins: black slots 3, 5 and 2 give 5, white slots 990, 985 and
    // 997 give 985.
    loK = std::max(loK, black);
    hiK = std::min(hiK, white);
  }
  double lo[3];
  double hi[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    lo[c] = runningMean[loK][c];
    hi[c] = runningMean[hiK][c];
  }
  const double sumLo = lo[0] + lo[1] + lo[2];
  const double sumHi = hi[0] + hi[1] + hi[2];
  const double range = sumHi - sumLo;
  // White levels that do not lie above the black ones leave nothing to
  // stretch.
  if (!(range > 0.0)) return leaveUncorrected();
  // The neutral levels are the means of the three channels' levels.
  const double nlo = sumLo / 3.0;

  // Linear correction: each channel's range stretched to the mean range.
  double g[3];
  double d[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    // Black levels 10, 20, 30 and white levels 210, 240, 270 give range 720 - 60 = 660. Red then
    // has gain 660 / 600 = 1.1 and offset 20 - 11 = 9, which takes 10 to 20 and 210 to 240, the
    // mean levels. A channel without range of its own keeps gain 1.
    g[c] = hi[c] != lo[c] ? range / (3.0 * (hi[c] - lo[c])) : 1.0;
    d[c] = nlo - g[c] * lo[c];
  }
  const double gainSum = g[0] + g[1] + g[2];
  const double gainSpread = gainSum != 0.0 ? 30.0 * spreadOf(g) / gainSum : 0.0;

  // One-channel refinement.
  const double unit[3] = {1.0, 1.0, 1.0};
  const double none[3] = {0.0, 0.0, 0.0};
  double dark[3];
  double corrected[3];
  double correctedSd[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    dark[c] = moments.mean[c] - lo[c];
    corrected[c] = dark[c] * g[c];
    correctedSd[c] = sd[c] * g[c];
  }
  double factor[3];
  double shift[3];
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::int32_t j = (i + 1) % 3;
    const std::int32_t l = (i + 2) % 3;
    // Asks what channel i would become if it followed the other two. If they take 100 to 110 and
    // 120 to 126, a value of 110 should become 118. The same is done for the deviations in q.
    const double p = lineAt(dark[j], corrected[j], dark[l], corrected[l], dark[i]);
    const double q = lineAt(sd[j], correctedSd[j], sd[l], correctedSd[l], sd[i]);
    // The factor brings the channel's corrected deviation to q, and the shift then brings its mean
    // above black to p. A channel without deviation keeps factor 1.
    factor[i] = correctedSd[i] != 0.0 ? q / correctedSd[i] : 1.0;
    shift[i] = p - factor[i] * corrected[i];
  }
  double score[3];
  for (std::int32_t i = 0; i < 3; ++i) {
    double gains[3] = {g[0], g[1], g[2]};
    double offsets[3] = {d[0], d[1], d[2]};
    gains[i] = factor[i] * g[i];
    offsets[i] = factor[i] * (nlo - factor[i] * g[i] * lo[i]) + shift[i];
    score[i] = 0.0;
    // Summed over all three channels, because changing one also changes how far the other two
    // stand from neutral.
    for (std::int32_t c = 0; c < 3; ++c) score[i] += deviation(moments, gains, offsets, c, range);
  }
  const std::int32_t best = bestChannel(score);
  double ratio[3];
  double largestRatio = 0.0;
  for (std::int32_t c = 0; c < 3; ++c) {
    const double v = deviation(moments, g, d, c, range);
    const double raw = deviation(moments, unit, none, c, range);
    // A channel without raw deviation counts as unchanged, or as worse when
    // the correction gives it some.
    ratio[c] = raw > 0.0 ? v / raw : (v > 0.0 ? 2.0 : 1.0);
    largestRatio = std::max(largestRatio, ratio[c]);
  }
  // If the linear correction made even one channel less neutral, the spread is 0, the strength
  // becomes 0 and the one-channel step has no effect.
  const double ratioSpread = largestRatio > 1.0 ? 0.0 : spreadOf(ratio);
  // The three deviations become a point in a plane with equal deviations at its origin. The turn
  // is the signed angle in degrees from the point before the correction to the point after it.
  const double a1 = sd[0] - 0.5 * (sd[1] + sd[2]);
  const double b1 = (sd[1] - sd[2]) * std::sqrt(3.0) * 0.5;
  const double a2 = correctedSd[0] - 0.5 * (correctedSd[1] + correctedSd[2]);
  const double b2 = (correctedSd[1] - correctedSd[2]) * std::sqrt(3.0) * 0.5;
  const double turn = std::atan2(b2 * a1 - a2 * b1, b2 * b1 + a2 * a1) * 57.29577951309679;
  // Adding 10 degrees keeps the strength above 0 when nothing turns. A ratio spread of 0.04, a
  // gain spread of 0.5 and a turn of 20 give 0.04 * 0.5 * 10 * 30 * 0.5 * 0.01 = 0.03.
  double s = ratioSpread * gainSpread * 10.0 * (std::fabs(turn) + 10.0) * gainSpread * 0.01;
  // The negated test also turns a result that is not a number into 0.
  if (!(s >= 0.0)) s = 0.0;
  if (s > 1.0) s = 1.0;

  // Outputs.
  for (std::int32_t c = 0; c < 3; ++c) std::copy(analysisPlanes[c], analysisPlanes[c] + pixelCount, input[c]);
  const float gf[3] = {static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])};
  const float lof[3] = {static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2])};
  const float nlof = static_cast<float>(nlo);
  const float sf = static_cast<float>(s);
  const float kb = static_cast<float>(factor[best]);
  const float ob = static_cast<float>(shift[best]);
  for (std::int32_t c = 0; c < 3; ++c)
    for (std::int32_t i = 0; i < pixelCount; ++i) {
      float y = (input[c][i] - lof[c]) * gf[c] + nlof;
      // Mixes the linear value with the refined one by the strength. With strength 0.25, neutral
      // black 20, factor 1.1 and shift 2, a value of 100 refines to 1.1 * 80 + 2 + 20 = 110 and
      // ends at 75 + 27.5 = 102.5.
      if (c == best) y = (1.0f - sf) * y + sf * (kb * (y - nlof) + ob + nlof);
      output[c][i] = y;
    }
  for (std::int32_t c = 0; c < 3; ++c) std::copy(output[c], output[c] + pixelCount, analysisPlanes[c]);

  double loOut[3];
  double hiOut[3];
  double gainOut[3];
  double offsetOut[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    // The levels as they stand after the correction, on the scale of the rewritten planes; the
    // refined channel's entries are replaced below.
    loOut[c] = nlo;
    hiOut[c] = (hi[c] - lo[c]) * g[c] + nlo;
    gainOut[c] = g[c];
    offsetOut[c] = nlo - g[c] * lo[c];
  }
  const double kB = factor[best];
  const double oB = shift[best];
  loOut[best] = nlo + s * oB;
  hiOut[best] = s * (kB * g[best] * (hi[best] - lo[best]) + nlo + oB) + (1.0 - s) * hiOut[best];
  // Gain and offset are the pixel loop's blend multiplied out to a single gain * x + offset, which
  // is the form buildLut needs. A change to the blend has to be made here and in the two levels
  // above as well, or the tables would no longer match the planes.
  gainOut[best] = (1.0 - s) * g[best] + s * kB * g[best];
  offsetOut[best] = nlo - (1.0 - s) * g[best] * lo[best] - s * kB * g[best] * lo[best] + s * oB;
  for (std::int32_t c = 0; c < 3; ++c) {
    loLevel[c] = static_cast<float>(loOut[c]);
    hiLevel[c] = static_cast<float>(hiOut[c]);
  }
  // Only the refined channel's black level can leave the neutral one, so this equals the size of
  // strength times shift.
  lowSpread = static_cast<float>(std::sqrt(spreadOf(loOut)));
  highSpread = static_cast<float>(std::sqrt(spreadOf(hiOut)));
  strength = sf;
  redGain = static_cast<float>(gainOut[0]);
  greenGain = static_cast<float>(gainOut[1]);
  blueGain = static_cast<float>(gainOut[2]);
  redOffset = static_cast<float>(offsetOut[0]);
  greenOffset = static_cast<float>(offsetOut[1]);
  blueOffset = static_cast<float>(offsetOut[2]);
}
