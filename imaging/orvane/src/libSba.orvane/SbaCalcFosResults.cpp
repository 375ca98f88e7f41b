#include <cstdlib>

#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaEntries.h"
#include "SbaMath.h"
#include "SbaRatioCrowd.h"

namespace sba_calc_fos_results {

// p / d rounded half away from zero, in 64 bits.
std::int64_t rounded(std::int64_t p, std::int64_t d) {
  const std::int64_t h = (d < 0 ? -d : d) / 2;
  return p >= 0 ? (p + h) / d : (p - h) / d;
}

// The weight of a frame at rounded distance d from the film minimum.
std::int64_t distanceWeight(std::int64_t d, const std::int16_t *aim) {
  const std::int64_t x1 = aim[14], x2 = aim[15], w2 = aim[16], w1 = aim[17];
  if (d <= x1) return w1;
  if (d >= x2) return w2;
  return rounded(1000 * (d * (w1 - w2) + 100 * (x1 * w2 - x2)), 1000 * (x1 - x2));
}

std::int32_t rootOf(std::int64_t v) {
  return SbaAxes::newtonRoot(v > 2147483647 ? 2147483647 : static_cast<std::int32_t>(v));
}

// Sums of the near-neutral textured cells: count, then r, g, b, n, m, l,
// then rr, gg, bb, rg, rb, gb, nn, nm, nl, mm, ll (each product / 32).
struct FitSums {
  std::int64_t count = 0, v[6] = {}, rr = 0, gg = 0, bb = 0, rg = 0, rb = 0, gb = 0, nn = 0, nm = 0, nl = 0, mm = 0,
               ll = 0;
  void add(const FitSums &o) {
    count += o.count;
    for (int i = 0; i < 6; ++i) v[i] += o.v[i];
    rr += o.rr, gg += o.gg, bb += o.bb, rg += o.rg, rb += o.rb, gb += o.gb;
    nn += o.nn, nm += o.nm, nl += o.nl, mm += o.mm, ll += o.ll;
  }
};

// A straight line in (GM, ILL) over the N offset from the aim: its GM and
// ILL at N offset 0 and their change per unit of N.
struct GreyLine {
  double gm, ill, leanGM, leanILL;
};

// One frame's near-neutral textured cells that `chosen(planes, cell)` takes,
// as the grey-line fit sums them.
template <class Chosen>
FitSums chosenSums(const std::int16_t *planes, const std::uint8_t *classes, const std::int32_t aim[3],
                   std::int32_t aimGM, std::int32_t aimILL, Chosen chosen) {
  FitSums frame;
  for (std::int32_t row = 1; row <= 22; ++row)
    for (std::int32_t column = 1; column <= 34; ++column) {
      const std::int32_t cell = row * 36 + column;
      if (classes[cell] != 1 || !chosen(planes, cell)) continue;
      const std::int64_t r = planes[cell] - aim[0], g = planes[864 + cell] - aim[1], b = planes[1728 + cell] - aim[2];
      const std::int64_t n = planes[2592 + cell] - aim[2];  // the aim's B, as the fit has always taken it
      const std::int64_t m = planes[3456 + cell] - aimGM, l = planes[4320 + cell] - aimILL;
      ++frame.count;
      const std::int64_t values[6] = {r, g, b, n, m, l};
      for (int i = 0; i < 6; ++i) frame.v[i] += values[i];
      frame.rr += (r * r) >> 5, frame.gg += (g * g) >> 5, frame.bb += (b * b) >> 5;
      frame.rg += (r * g) >> 5, frame.rb += (r * b) >> 5, frame.gb += (g * b) >> 5;
      frame.nn += (n * n) >> 5, frame.nm += (n * m) >> 5, frame.nl += (n * l) >> 5;
      frame.mm += (m * m) >> 5, frame.ll += (l * l) >> 5;
    }
  return frame;
}

// One frame's near-neutral textured cells within `radius` of `line`.
FitSums frameSums(const std::int16_t *planes, const std::uint8_t *classes, const std::int32_t aim[3], std::int32_t aimGM,
                  std::int32_t aimILL, const GreyLine &line, std::int64_t radius) {
  return chosenSums(planes, classes, aim, aimGM, aimILL, [&](const std::int16_t *cells, std::int32_t cell) {
    const std::int64_t r = cells[cell] - aim[0], g = cells[864 + cell] - aim[1], b = cells[1728 + cell] - aim[2];
    const std::int64_t m = cells[3456 + cell] - aimGM, l = cells[4320 + cell] - aimILL;
    const double level = static_cast<double>(r + g + b) * SbaAxes::kN;
    const double dm = static_cast<double>(m) - (line.gm + line.leanGM * level);
    const double dl = static_cast<double>(l) - (line.ill + line.leanILL * level);
    return dm * dm + dl * dl < static_cast<double>(radius * radius);
  });
}

// Cells nearer the film minimum than this (in units of the three channels'
// mean height) tell too little of their ratios; the crowd needs this many
// cells. The greys are the cells whose red and blue ratios lie within
// `kFilmFitReach` of the crowd's (their ratios drift with level where the
// fog lifts them off the minimum) and whose heights lie within
// `kFilmFitUnits` of the crowd's ratios times their mean: at the dense end
// a fixed colour is a small ratio, and a pale subject there 60 units off
// the greys (snow in shade) came within the ratios' reach alone. Short
// rolls of the colour-negative paths' scene check, worst grey chroma of
// neutral / subject scenes on CN-Enhanced: ratios alone .055 / .083, within
// 60 units the same, 45 and 30 .038 / .063.
constexpr double kBaseClearance = 300.0;
constexpr double kLeastFilmCells = 30.0;
constexpr double kFilmFitReach = 0.035;
constexpr double kFilmFitUnits = 45.0;

struct FilmGreys {
  const std::int16_t *minimum;
  double red, blue;
};

// A cell's heights' ratios above the film minimum in red and blue (green is
// what they leave) and their mean; false when it lies too near the minimum.
bool heightRatios(const std::int16_t *planes, std::int32_t cell, const std::int16_t minimum[3], double &red,
                  double &blue, double &mean) {
  const double h[3] = {static_cast<double>(planes[cell] - minimum[0]),
                       static_cast<double>(planes[864 + cell] - minimum[1]),
                       static_cast<double>(planes[1728 + cell] - minimum[2])};
  mean = (h[0] + h[1] + h[2]) / 3.0;
  if (mean < kBaseClearance) return false;
  red = h[0] / mean - 1.0, blue = h[2] / mean - 1.0;
  return true;
}

// The ratios every frame's cells crowd in; false when no crowd is found.
bool findFilmGreys(std::int32_t k, const std::int16_t *const *absDens, const std::int8_t *const *ixData,
                   const std::int16_t minimum[3], FilmGreys &greys) {
  SbaRatioCrowd crowd;
  for (std::int32_t f = 0; f < k; ++f) {
    if (ixData[f][4] == 1 || absDens[f] == nullptr) continue;
    for (std::int32_t row = 1; row <= 22; ++row)
      for (std::int32_t column = 1; column <= 34; ++column) {
        double red, blue, mean;
        if (heightRatios(absDens[f], row * 36 + column, minimum, red, blue, mean)) crowd.add(red, blue, mean);
      }
  }
  greys.minimum = minimum;
  return crowd.densest(kLeastFilmCells, greys.red, greys.blue);
}

// One frame's near-neutral textured cells whose ratios lie with the film's greys.
FitSums filmGreySums(const std::int16_t *planes, const std::uint8_t *classes, const std::int32_t aim[3],
                     std::int32_t aimGM, std::int32_t aimILL, const FilmGreys &greys) {
  return chosenSums(planes, classes, aim, aimGM, aimILL, [&](const std::int16_t *cells, std::int32_t cell) {
    double red, blue, mean;
    if (!heightRatios(cells, cell, greys.minimum, red, blue, mean)) return false;
    const double reach = kFilmFitUnits < kFilmFitReach * mean ? kFilmFitUnits / mean : kFilmFitReach;
    return (red - greys.red) * (red - greys.red) <= reach * reach &&
           (blue - greys.blue) * (blue - greys.blue) <= reach * reach;
  });
}

// How often the cells of the grey line are chosen and fitted (see below).
constexpr std::int32_t kGreyLineRounds = 3;
// The cells are chosen again only around a first line that many cells bear
// out and that holds most of their scatter along it. On a short roll of a
// film whose layers differ in contrast the leaning line keeps most of each
// neutral frame's cells out of the first choice: nine frames bear out their
// lean with some 600 cells; a roll of close-ups with little grey in it gives
// a few hundred.
constexpr std::int64_t kRefitMinCells = 500;
constexpr double kRefitMinAlong = 0.95;

std::int16_t cut(double value) { return SbaAxes::truncatedShort(value); }

// The roll's greys as frames show them. The grey line is fitted through
// every near-neutral cell of the roll, and a frame full of a pale colour (a
// sky, snow in shade: bluish cells well inside the near-neutral radius)
// gives many of them, so the line runs off the greys of the other frames by
// some tens of units and leans less than the film's layers do. Here each
// frame that gives the line enough cells counts once, at its cells' mean
// level and colour, whatever its size, and a straight line over the level
// is fitted through those means, reweighted over a few passes so that a
// frame `kRollGreyReach` units or more off the line counts not at all
// (biweight). Its lean is the frames' only when their levels spread by
// `kRollGreyLeastSpread` of N at least (a roll exposed alike shows none),
// else the cell line's. False when no more frames than the neutral estimate
// needs give cells, or when every frame lies out of reach. With `film` the
// frames' cells are those that lie with the film's greys in ratio, not
// around the cell line, where a pale subject's lie too, and the line keeps
// the cell line's lean: fitted through those greys at every level, it
// holds where the means of two or three frames a little apart in level
// would tilt it (CN-Fastray's neutral frame beside a sky on stock_b .071,
// with the cell line's lean .041).
constexpr double kRollGreyReach = 45.0;
constexpr double kRollGreyLeastSpread = 100.0;
constexpr std::int32_t kRollGreyPasses = 5;

struct RollGreys {
  GreyLine line;
  double level;  // the frames' mean N offset
};

bool rollGreys(std::int32_t k, const std::int16_t *p, const std::int16_t *const *absDens,
               const std::int8_t *const *ixData, const SbaFrameStats *const *workspace, const std::int32_t aim[3],
               std::int32_t aimGM, std::int32_t aimILL, const GreyLine &cells, const FilmGreys *film, RollGreys &greys) {
  // Each frame's mean off the cell line, as a + b (level - greys.level).
  double a[2] = {0.0, 0.0}, b[2] = {0.0, 0.0};
  greys.level = 0.0;
  for (std::int32_t pass = 0; pass < kRollGreyPasses; ++pass) {
    double sw = 0.0, sx = 0.0, sxx = 0.0, sy[2] = {0.0, 0.0}, sxy[2] = {0.0, 0.0};
    std::int32_t frames = 0;
    for (std::int32_t f = 0; f < k; ++f) {
      if (ixData[f][4] == 1 || absDens[f] == nullptr) continue;
      const std::uint8_t *classes = workspace[f]->bytes + kSbaClassMapByte;
      const FitSums sums = film != nullptr
                               ? filmGreySums(absDens[f], classes, aim, aimGM, aimILL, *film)
                               : frameSums(absDens[f], classes, aim, aimGM, aimILL, cells, p[kSbaNeutralRadius]);
      if (sums.count < p[kSbaMinNeutralPixels] || sums.count == 0) continue;
      const double count = static_cast<double>(sums.count);
      const double level = static_cast<double>(sums.v[0] + sums.v[1] + sums.v[2]) / count * SbaAxes::kN;
      const double y[2] = {static_cast<double>(sums.v[4]) / count - (cells.gm + cells.leanGM * level),
                           static_cast<double>(sums.v[5]) / count - (cells.ill + cells.leanILL * level)};
      const double x = level - greys.level;
      const double rm = y[0] - (a[0] + b[0] * x), rl = y[1] - (a[1] + b[1] * x);
      const double q = (rm * rm + rl * rl) / (kRollGreyReach * kRollGreyReach);
      const double w = q < 1.0 ? (1.0 - q) * (1.0 - q) : 0.0;
      sw += w, sx += w * level, sxx += w * level * level, ++frames;
      for (int i = 0; i < 2; ++i) sy[i] += w * y[i], sxy[i] += w * level * y[i];
    }
    if (frames <= p[kSbaMinNeutralFrames] || !(sw > 0.0)) return false;
    const double mean = sx / sw, variance = sxx / sw - mean * mean;
    const bool leans = film == nullptr && variance >= kRollGreyLeastSpread * kRollGreyLeastSpread;
    for (int i = 0; i < 2; ++i) {
      b[i] = leans ? (sxy[i] / sw - mean * sy[i] / sw) / variance : 0.0;
      a[i] = sy[i] / sw;
    }
    greys.level = mean;
  }
  greys.line.leanGM = cells.leanGM + b[0], greys.line.leanILL = cells.leanILL + b[1];
  greys.line.gm = cells.gm + a[0] - b[0] * greys.level, greys.line.ill = cells.ill + a[1] - b[1] * greys.level;
  return true;
}

}  // namespace sba_calc_fos_results

using namespace sba_calc_fos_results;

extern "C" std::int32_t IMA_CDECL SbaCalcFosResults(std::int32_t frameCount, std::int32_t, const std::int16_t *aimRecord,
                                                    const SbaPcode *pcode, std::int32_t, std::int32_t,
                                                    const std::int16_t *const *absDens,
                                                    const std::int8_t *const *ixData,
                                                    const SbaFrameStats *const *workspace, SbaFOSResults *out) {
  const std::int32_t k = static_cast<std::int16_t>(frameCount);
  if (k < 1) return kSbaNoFrames;
  if (out == nullptr) return kSbaNoOrderStatistics;
  if (absDens == nullptr) return kSbaNoPlanes;
  if (workspace == nullptr) return kSbaNoWorkRecord;
  if (ixData == nullptr) return kSbaNoSwitches;
  if (aimRecord == nullptr || pcode == nullptr) return kSbaBadArgument;
  for (std::int32_t f = 0; f < k; ++f)
    if (workspace[f] == nullptr) return kSbaNoWorkRecord;

  for (int c = 0; c < 3; ++c) {
    std::int16_t least = workspace[0]->shorts[c];
    for (std::int32_t f = 1; f < k; ++f)
      if (workspace[f]->shorts[c] < least) least = workspace[f]->shorts[c];
    out->fosDmin[c] = least;
  }
  out->ofpoMethod = 0;
  for (std::int32_t f = 0; f < k; ++f)
    if (ixData[f] == nullptr) return kSbaNoSwitches;

  const std::int16_t *p = pcode->params.value;
  const std::int32_t aim[3] = {aimRecord[0], aimRecord[1], aimRecord[2]};
  const std::int32_t aimN = SbaAxes::n(aim[0], aim[1], aim[2]), aimGM = SbaAxes::gm(aim[0], aim[1], aim[2]);
  const std::int32_t aimILL = SbaAxes::ill(aim[0], aim[2]);
  const std::int32_t dR = out->fosDmin[0] - aim[0], dG = out->fosDmin[1] - aim[1], dB = out->fosDmin[2] - aim[2];
  const std::int32_t u = SbaAxes::gm(dR, dG, dB), v = SbaAxes::ill(dR, dB);

  // The roll's neutral point.
  const bool weighting = aimRecord[18] != 0;
  const std::int64_t radius = p[kSbaFrameRadius];
  std::int64_t sum[2] = {}, weighted[2] = {}, weights = 0;
  std::int32_t near = 0;
  for (std::int32_t f = 0; f < k; ++f) {
    if (ixData[f][4] == 1) continue;
    const std::int32_t *slots = workspace[f]->slots;
    const bool textured = slots[627] > p[kSbaMinTextured];
    const std::int64_t colour[2] = {textured ? slots[495] : slots[19], textured ? slots[496] : slots[20]};
    const std::int64_t dx = slots[19] - u, dy = slots[20] - v, distance = dx * dx + dy * dy;
    if (distance < radius * radius) sum[0] += colour[0], sum[1] += colour[1], ++near;
    if (weighting) {
      const std::int64_t w = distanceWeight(rootOf(distance), aimRecord);
      weighted[0] += w * colour[0], weighted[1] += w * colour[1], weights += w;
    }
  }
  std::int32_t gmOffset, illOffset, method;
  const std::int32_t nOffset = dR + 1176;  // the R difference, as the order's N offset
  if (near > p[kSbaMinNeutralFrames] || (weighting && weights > 100 * static_cast<std::int64_t>(p[kSbaMinNeutralFrames]))) {
    std::int64_t colour[2];
    if (near > p[kSbaMinNeutralFrames]) {
      colour[0] = sum[0] / near, colour[1] = sum[1] / near, method = 0;
    } else {
      colour[0] = rounded(weighted[0], weights), colour[1] = rounded(weighted[1], weights), method = 1;
    }
    gmOffset = static_cast<std::int32_t>((p[kSbaMixGM] * colour[0] + (1000 - p[kSbaMixGM]) * static_cast<std::int64_t>(u)) / 1000);
    illOffset =
        static_cast<std::int32_t>((p[kSbaMixILL] * colour[1] + (1000 - p[kSbaMixILL]) * static_cast<std::int64_t>(v)) / 1000);
  } else {
    method = 2, gmOffset = u, illOffset = v;
  }
  out->ofpoMethod = static_cast<std::int16_t>(method);
  out->orderFpo[0] = static_cast<std::int16_t>(aimN + nOffset);
  out->orderFpo[1] = static_cast<std::int16_t>(aimGM + gmOffset);
  out->orderFpo[2] = static_cast<std::int16_t>(aimILL + illOffset);

  // The grey line through the roll's near-neutral textured cells. The cells
  // are first taken near the roll's neutral point whatever their level. On a
  // film whose layers differ in contrast the grey line leans away from that
  // point as the density moves off the aim, and the film minimum that the
  // point is mixed with lies on the line's foot: the first choice keeps only
  // the part of the line on one side of the aim and a band of it across,
  // which tilts the fit towards no slope at all. So the cells are chosen
  // again around the line the fit found, at their own level, and fitted again.
  // A first line of few cells (a roll with little grey in it: foliage, skin
  // close-ups), or of cells spread more than a twentieth across it, leans by
  // chance; choosing around it would let the line walk off the roll's greys
  // into whatever colour lies in its way, so such a roll keeps its first line.
  // The near-neutral cells around the point are a pale subject's (a sky,
  // snow in shade, skin) as often as the film's greys, most of all on a
  // short roll, and frames full of a strong colour (a teal sea, a lavender
  // field) tilt the line on a long one. The film's greys share the ratios of
  // their heights above the film minimum (SbaRatioCrowd): a roll of no more
  // frames than the pcode's tag 39 says (`kSbaFilmGreysFrames`; the default
  // 0 never) takes its cells by those ratios instead, every frame's that lie
  // with the film's greys, however few (a frame's greys may be its few grey
  // things), and keeps the line they give.
  const std::int64_t neutral = p[kSbaNeutralRadius];
  FilmGreys filmGreys{};
  bool byRatios = k <= p[kSbaFilmGreysFrames] && findFilmGreys(k, absDens, ixData, out->fosDmin, filmGreys);
  FitSums filmCells;
  for (std::int32_t f = 0; byRatios && f < k; ++f)
    if (ixData[f][4] != 1 && absDens[f] != nullptr)
      filmCells.add(filmGreySums(absDens[f], workspace[f]->bytes + kSbaClassMapByte, aim, aimGM, aimILL, filmGreys));
  // Ratios that no textured cell shares give no line: the choice around the
  // neutral point then stands.
  byRatios = byRatios && filmCells.count > 0;
  double lineGM = gmOffset, lineILL = illOffset, leanGM = 0.0, leanILL = 0.0;  // GM, ILL at N offset 0; per N
  for (std::int32_t round = 0; round < kGreyLineRounds; ++round) {
    FitSums roll;
    if (byRatios) {
      roll = filmCells;
    } else {
      for (std::int32_t f = 0; f < k; ++f) {
        if (ixData[f][4] == 1 || absDens[f] == nullptr) continue;
        const GreyLine line{lineGM, lineILL, leanGM, leanILL};
        const FitSums frame = frameSums(absDens[f], workspace[f]->bytes + kSbaClassMapByte, aim, aimGM, aimILL, line,
                                        neutral);
        if (frame.count >= p[kSbaMinNeutralPixels]) roll.add(frame);
      }
    }
    // A later choice that finds nothing to fit keeps the line of the one before.
    if (round > 0 && roll.count == 0) break;
    out->numPixels = static_cast<std::int16_t>(roll.count);
    if (roll.count == 0) {
      out->gmSlope = out->illSlope = 0;
      out->gmOffset = static_cast<std::int16_t>(gmOffset), out->illOffset = static_cast<std::int16_t>(illOffset);
      out->gmRSquare = out->illRSquare = 0;
      return kSbaOk;
    }
    const double n = static_cast<double>(roll.count);
    const double sr = static_cast<double>(roll.v[0]), sg = static_cast<double>(roll.v[1]),
                 sb = static_cast<double>(roll.v[2]);
    const double srr = 32.0 * roll.rr - sr * sr / n, sgg = 32.0 * roll.gg - sg * sg / n, sbb = 32.0 * roll.bb - sb * sb / n;
    const double srg = 32.0 * roll.rg - sr * sg / n, srb = 32.0 * roll.rb - sr * sb / n, sgb = 32.0 * roll.gb - sg * sb / n;
    const double mr = sgg + sbb, mg = srr + sbb, mb = srr + sgg, pp = -srg, q = -srb, s = -sgb;
    const double z = -(mr + mg + mb);
    const double t = mb * mg + mb * mr + mg * mr - pp * pp - q * q - s * s;
    const double a = (z * z - 3 * t) / 9;
    const double d = (27 * (s * s * mr + q * q * mg + pp * pp * mb - mr * mg * mb - 2 * pp * q * s) + 2 * z * z * z -
                      9 * z * t) / 54;
    if (a * a * a < d * d) {
      if (round > 0) break;
      return kSbaNoRealRoots;
    }
    const double phi = SbaMath::acos(d / SbaMath::sqrt(a * a * a)) / 3, kk = -2 * SbaMath::sqrt(a);
    const double c = SbaMath::cos(phi), sn = SbaMath::sin(phi);
    double lambda = kk * c - z / 3;
    const double root2 = kk * (-c / 2 - sn * 0.8660254) - z / 3, root3 = kk * (-c / 2 + sn * 0.8660254) - z / 3;
    if (root2 < lambda) lambda = root2;
    if (root3 < lambda) lambda = root3;
    const double det = (mr - lambda) * (mg - lambda) - pp * pp;
    // A degenerate scatter (no direction, or a = 0) has no line to give.
    if (det == 0.0 || !(lambda == lambda)) {
      if (round > 0) break;
      return kSbaNoRealRoots;
    }
    double dir[3] = {(s * pp - q * (mg - lambda)) / det, (q * pp - s * (mr - lambda)) / det, 1.0};
    const double length = SbaMath::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    const double sign = dir[0] < 0 ? -1.0 : 1.0;
    for (double &x : dir) x = x / length * sign;
    const double uN = (dir[0] + dir[1] + dir[2]) * SbaAxes::kN, uGM = (2 * dir[1] - dir[0] - dir[2]) * SbaAxes::kGM;
    const double uILL = (dir[2] - dir[0]) * SbaAxes::kILL;
    const double meanR = sr / n, meanG = sg / n, meanB = sb / n, meanN = (meanR + meanG + meanB) * SbaAxes::kN;
    out->fosOrderAvg[0] = cut(aim[0] + meanR);
    out->fosOrderAvg[1] = cut(aim[1] + meanG);
    out->fosOrderAvg[2] = cut(aim[2] + meanB);
    out->gmSlope = cut(uGM * 10000);
    lineGM = (2 * meanG - meanR - meanB) * SbaAxes::kGM - meanN * uGM / uN;
    out->gmOffset = cut(lineGM);
    out->illSlope = cut(uILL * 10000);
    lineILL = (meanB - meanR) * SbaAxes::kILL - meanN * uILL / uN;
    out->illOffset = cut(lineILL);
    leanGM = uGM / uN, leanILL = uILL / uN;
    const double sn2 = static_cast<double>(roll.v[3]), sm = static_cast<double>(roll.v[4]),
                 sl = static_cast<double>(roll.v[5]);
    const double varN = 32.0 * roll.nn - sn2 * sn2 / n, varM = 32.0 * roll.mm - sm * sm / n,
                 varL = 32.0 * roll.ll - sl * sl / n;
    const double covM = 32.0 * roll.nm - sn2 * sm / n, covL = 32.0 * roll.nl - sn2 * sl / n;
    out->gmRSquare = cut(1000 * covM * covM / (varN * varM));
    out->illRSquare = cut(1000 * covL * covL / (varN * varL));
    // lambda is the scatter's total less its largest spread, the one along the line.
    const double total = srr + sgg + sbb;
    // Cells chosen by their ratios lie along the whole line already; chosen
    // again around it they would take in the pale subject's.
    if (byRatios) break;
    if (round == 0 && (roll.count < kRefitMinCells || !(total - lambda >= kRefitMinAlong * total))) break;
  }
  // The roll's neutral colour: that of the roll's greys the stretch above
  // their own mean level that a balance to the roll takes the colour at,
  // placed at the point's own N offset so that the line's slopes carry it
  // to each frame's level (Preference). The film minimum's colour, which the
  // estimate above mixes in, is the colour of the mask and of the film's
  // least density, not of its greys: on a film whose layers differ in
  // contrast the greys lie a long way from it. A line steeper than the
  // balance trusts (it then takes the point's colour as its flat line) keeps
  // the point as it is.
  const GreyLine cells{lineGM, lineILL, leanGM, leanILL};
  const std::int32_t limit = p[kSbaSlopeLimit];
  const bool trusted = std::abs(std::int32_t{out->gmSlope}) <= limit && std::abs(std::int32_t{out->illSlope}) <= limit;
  RollGreys greys;
  const FilmGreys *film = byRatios ? &filmGreys : nullptr;
  if (trusted && rollGreys(k, p, absDens, ixData, workspace, aim, aimGM, aimILL, cells, film, greys)) {
    double slopeGM, slopeILL;
    SbaAxes::leanOf(out->gmSlope, out->illSlope, slopeGM, slopeILL);
    const double at = greys.level + kSbaRollColourAbove, back = nOffset - greys.level;
    out->orderFpo[1] = cut(aimGM + greys.line.gm + greys.line.leanGM * at + slopeGM * back);
    out->orderFpo[2] = cut(aimILL + greys.line.ill + greys.line.leanILL * at + slopeILL * back);
    out->ofpoMethod = kSbaPointFromRollGreys;
  }
  return kSbaOk;
}
