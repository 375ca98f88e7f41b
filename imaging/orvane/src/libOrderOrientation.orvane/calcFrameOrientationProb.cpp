/*
 * Compares the top of a frame with its bottom and turns the outcome into a probability.
 * countOrientationVotes walks 31 vertical strips, measures the cells of each, condenses them into
 * a top and a bottom region at four depths and adds signed votes. decideOrientation then reads
 * nothing but those counters, the table entries and the prior. All working state is local, so
 * calls do not affect each other.
 */
#include "calcFrameOrientationProb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "outlierTrimmedMean.h"

namespace calc_frame_orientation_prob {

// The distance between rows in samples; the planes must be stored without row padding.
constexpr int kWidth = 192;
constexpr int kStrips = 31;
constexpr int kCells = 21;
constexpr int kDepths = 4;

// The order is that of the columns of sums, which orientationGradientMisfit also receives from its
// callers, and it indexes the two offset arrays below.
enum Block { UL, UR, MID, LL, LR, kBlocks };
// Rows and columns of each block's top-left sample from the cell centre.
constexpr int kBlockRow[kBlocks] = {-2, -2, 0, 2, 2};
constexpr int kBlockColumn[kBlocks] = {-2, 2, 0, -2, 2};
// The order in which the gradient misfit adds the blocks of a cell.
constexpr Block kMisfitOrder[kBlocks] = {UL, LL, MID, UR, LR};

// One sampling point: five 2 x 2 blocks, 20 samples in each plane. Only the block sums of plane 1
// are kept, for the ramp fit.
struct Cell {
  float m0, m1, m2;
  float activity;
  float dR, dG, dB;
  float blueness;
  float level;
  std::int32_t sums[kBlocks];
};

std::int32_t blockSum(const std::int16_t *plane, int row, int column) {
  const std::int16_t *at = plane + row * kWidth + column;
  return at[0] + at[1] + at[kWidth] + at[kWidth + 1];
}

// Reads rows y - 2 to y + 3 and columns x - 2 to x + 3, so the centre must lie at least that far
// inside the planes.
Cell measure(const std::int16_t *p0, const std::int16_t *p1, const std::int16_t *p2, int x, int y) {
  Cell cell{};
  std::int32_t sum0 = 0, sum1 = 0, sum2 = 0;
  float deviations = 0.0f;
  for (int block = 0; block < kBlocks; ++block) {
    const int row = y + kBlockRow[block], column = x + kBlockColumn[block];
    sum0 += blockSum(p0, row, column);
    const std::int32_t s = blockSum(p1, row, column);
    sum1 += s;
    sum2 += blockSum(p2, row, column);
    cell.sums[block] = s;
    // Adding 0.5 before the cast rounds a non-negative mean to the nearest integer: a sum of 10
    // gives 2.5 and becomes 3. The cast itself cuts toward zero.
    const std::int32_t mean = static_cast<std::int32_t>(static_cast<float>(s) * 0.25f + 0.5f);
    const std::int16_t *at = p1 + row * kWidth + column;
    const std::int32_t spread =
        std::abs(at[0] - mean) + std::abs(at[1] - mean) + std::abs(at[kWidth] - mean) + std::abs(at[kWidth + 1] - mean);
    deviations += 0.25f * static_cast<float>(spread);
  }
  cell.m0 = static_cast<float>(sum0) * 0.05f;
  cell.m1 = static_cast<float>(sum1) * 0.05f;
  cell.m2 = static_cast<float>(sum2) * 0.05f;
  // The average over the five blocks of each block's mean absolute deviation from its rounded
  // mean.
  cell.activity = 0.2f * deviations;
  const float half = (cell.m0 + cell.m1) / 2.0f;
  cell.dR = std::max(cell.m0 - cell.m1, 0.0f);
  cell.dG = std::max(cell.m1 - cell.m2, 0.0f);
  cell.dB = std::max(cell.m2 - half, 0.0f);
  // Stricter than dB, since plane 2 must reach both other means. Means of 100, 300 and 260 give a
  // dB of 60 but a blueness of 0, while 100, 200 and 260 give 110 for both.
  cell.blueness = cell.m2 >= cell.m1 && cell.m2 >= cell.m0 ? cell.m2 - half : 0.0f;
  // The shift is part of the scale of gllim: a threshold of 1800 asks for an average plane-1 value
  // above 250.
  cell.level = cell.m1 + 1550.0f;
  return cell;
}

}  // namespace calc_frame_orientation_prob

// Declared ahead, outside the namespace, because regionOf calls it and its definition needs the
// namespace's constants.
float orientationGradientMisfit(const float m1[21], const std::int32_t sums[21][5], int k, bool top);

namespace calc_frame_orientation_prob {

struct Region {
  float maxR, maxG, maxB;
  float level, blueness, activity, misfit;
};

// The region of depth k: top (cells 0 .. k + 3) or bottom (17 - k .. 20).
// The measures of a region; m1 and sums are the cells' plane-1 means and
// block sums.
Region regionOf(const Cell *cells, const float *m1, const std::int32_t (*sums)[kBlocks], int k, bool top) {
  // Depth 0 takes cells 0 to 3 and 17 to 20, depth 3 takes 0 to 6 and 14 to 20, so the two regions
  // never overlap.
  const int n = k + 4;
  const int first = top ? 0 : 17 - k;
  Region region{-5000.0f, -5000.0f, -5000.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  float levels = 0.0f, bluenesses = 0.0f, activities = 0.0f, largest = 0.0f, smallest = 5000.0f;
  for (int c = first; c < first + n; ++c) {
    const Cell &cell = cells[c];
    region.maxR = std::max(region.maxR, cell.dR);
    region.maxG = std::max(region.maxG, cell.dG);
    region.maxB = std::max(region.maxB, cell.dB);
    levels += cell.level;
    bluenesses += cell.blueness;
    activities += cell.activity;
    largest = std::max(largest, cell.activity);
    smallest = std::min(smallest, cell.activity);
  }
  region.level = levels / static_cast<float>(n);
  region.blueness = bluenesses / static_cast<float>(n);
  // n is at least 4 here, which keeps the n - 2 and n - 1 divisors of outlierTrimmedMean positive.
  region.activity = outlierTrimmedMean(activities / static_cast<float>(n), largest, smallest, n);
  region.misfit = orientationGradientMisfit(m1, sums, k, top);
  return region;
}

// +1 when the bottom's value beats the top's by more than the margin, -1
// for the reverse.
int vote(float top, float bottom, double margin) {
  // The comparison is strict and done in double. With a top of 100 and a margin of 150, a bottom
  // of 250 casts no vote and 251 gives +1.
  if (bottom > top + margin) return 1;
  if (top > bottom + margin) return -1;
  return 0;
}

// One row of the decision: the step fires when the counter lies in low to high, or in the same
// range with its sign reversed, and then offers entry as the new probability.
struct Step {
  const std::int32_t *counter;
  std::int32_t low, high;
  double entry;
};

}  // namespace calc_frame_orientation_prob

float orientationGradientMisfit(const float m1[21], const std::int32_t sums[21][5], int k, bool top) {
  using namespace calc_frame_orientation_prob;
  const int n = k + 4;
  const int first = top ? 0 : 17 - k;
  // The ramp from the edge cell to the innermost one. The bottom positions
  // start at 10, 9 and 8 for every depth.
  const float base = top ? m1[0] : m1[20];
  const float inner = top ? m1[k + 3] : m1[17 - k];
  // Neighbouring cells are three positions apart, so the middles of cells 0 and k + 3 lie 3k + 9
  // positions from each other.
  const float slope = (inner - base) / static_cast<float>(3 * k + 9);
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int left = top ? 3 * i - 1 : 10 - 3 * i;
    const int middle = top ? 3 * i : 9 - 3 * i;
    const int right = top ? 3 * i + 1 : 8 - 3 * i;
    for (const Block block : kMisfitOrder) {
      const int position = block == UL || block == LL ? left : block == MID ? middle : right;
      const float e = base + static_cast<float>(position) * slope;
      const float e0 = std::max(e, 0.0f);
      // The squared error is divided by the expected value, and the floor of 1 keeps that division
      // finite where the ramp reaches 0. An expected 100 against a block mean of 110 adds 100 /
      // 100 = 1.
      const float q = std::max(e0, 1.0f);
      const float d = static_cast<float>(sums[first + i][block]) * 0.25f - e0;
      sum += d * d / q;
    }
  }
  return sum * (1.0f / static_cast<float>(26 + 6 * k));
}

void countOrientationVotes(const OrvOrderOrientationThresholds &t, const std::int16_t *plane0,
                           const std::int16_t *plane1, const std::int16_t *plane2, OrvOrientationVotes &votes) {
  using namespace calc_frame_orientation_prob;
  // Clears the counters first, so the caller may pass an uninitialised struct and nothing carries
  // over from an earlier frame.
  votes = OrvOrientationVotes{};
  Cell cells[kCells] = {};
  float m1[kCells] = {};
  std::int32_t sums[kCells][kBlocks] = {};
  for (int j = 0; j < kStrips; ++j) {
    // Centres run from column 5 to 185 and from row 3 to 123, so the blocks stay within columns 3
    // to 188 and rows 1 to 126.
    const int x = 6 * j + 5;
    for (int i = 0; i < kCells; ++i) {
      // Cells 7 to 13 belong to no region at any depth, so they stay zero and are never read.
      if (i > 6 && i < 14) continue;
      cells[i] = measure(plane0, plane1, plane2, x, 6 * i + 3);
      m1[i] = cells[i].m1;
      for (int block = 0; block < kBlocks; ++block) sums[i][block] = cells[i].sums[block];
    }
    for (int k = 0; k < kDepths; ++k) {
      const Region top = regionOf(cells, m1, sums, k, true), bottom = regionOf(cells, m1, sums, k, false);
      // Each strip moves a counter by at most one, so every counter ends between -31 and 31.
      for (int m = 0; m < 3; ++m) votes.R[k][m] += vote(top.maxR, bottom.maxR, t.rmwxt[m]);
      for (int m = 0; m < 2; ++m) votes.G[k][m] += vote(top.maxG, bottom.maxG, t.gywxt[m]);
      votes.Bv[k] += vote(top.maxB, bottom.maxB, t.bwxt);
      // A smooth, ramp-like bright band against a textured one: the sky
      // side. The mirror image counts against.
      const struct {
        const Region &smooth, &other;
        int sign;
      } sides[] = {{top, bottom, 1}, {bottom, top, -1}};
      for (const auto &side : sides) {
        if (!(side.smooth.level > t.gllim)) continue;
        // Against its name, this is true when the smooth side is not bluer than the other by more
        // than biat. Such votes go to SMa and UGa, the rest to SMb and UGb.
        const bool bluish = !(side.smooth.blueness > side.other.blueness + t.biat);
        // With smlt 8 and smtd 10, activities of 5 and 20 cast a vote, but 5 and 15 do not, as the
        // other side must reach 18.
        for (int m = 0; m < 2; ++m)
          if (side.smooth.activity < t.smlt[m] && side.other.activity >= t.smlt[m] + t.smtd[m])
            (bluish ? votes.SMa : votes.SMb)[k][m] += side.sign;
        if (side.smooth.misfit < t.uglt && side.other.misfit >= t.uglt + t.ugtd)
          (bluish ? votes.UGa : votes.UGb)[k] += side.sign;
      }
    }
  }
}

double decideOrientation(const OrvOrientationVotes &v, const OrvOrderOrientationTables &e, double prior) {
  using calc_frame_orientation_prob::Step;
  // INT_MAX leaves a range open upward, and its negation still fits the type.
  constexpr std::int32_t kUp = INT_MAX;
  // The result rests on the largest entry among the steps that fire, if it exceeds the prior.
  // Order matters only between equal entries, where the earlier step keeps its direction.
  const Step steps[] = {
      {&v.R[0][0], 5, 7, e.R[1]},       {&v.R[2][0], 8, 10, e.R[2]},      {&v.R[3][0], 11, kUp, e.R[3]},
      {&v.R[3][1], 11, kUp, e.R[4]},    {&v.R[2][1], 8, 10, e.R[5]},      {&v.R[0][2], 5, 7, e.R[6]},
      {&v.R[3][2], 11, kUp, e.R[7]},    {&v.G[1][0], 31, kUp, e.G[1]},    {&v.G[0][1], 27, 30, e.G[2]},
      {&v.G[1][1], 31, kUp, e.G[3]},    {&v.Bv[2], 5, kUp, e.B[1]},       {&v.SMb[1][0], 4, 6, e.SM[1]},
      {&v.SMb[0][1], 17, 24, e.SM[2]},  {&v.SMb[0][0], 7, 10, e.SM[3]},   {&v.SMb[0][1], 11, 16, e.SM[4]},
      {&v.SMb[0][1], 25, kUp, e.SM[5]}, {&v.SMa[1][0], 4, 6, e.SM[6]},    {&v.SMa[2][0], 7, 10, e.SM[7]},
      {&v.SMa[0][1], 25, kUp, e.SM[8]}, {&v.SMa[0][0], 17, 24, e.SM[9]},  {&v.SMa[0][0], 11, 16, e.SM[10]},
      {&v.UGb[0], 7, 22, e.UG[1]},      {&v.UGb[0], 4, 6, e.UG[2]},       {&v.UGb[1], 7, 22, e.UG[3]},
      {&v.UGb[0], 23, kUp, e.UG[4]},    {&v.UGa[0], 7, 22, e.UG[5]},      {&v.UGa[0], 4, 6, e.UG[6]},
      {&v.UGa[1], 7, 22, e.UG[7]},      {&v.UGa[0], 23, kUp, e.UG[8]},
  };
  constexpr int kLast = static_cast<int>(sizeof steps / sizeof steps[0]) - 1;
  double p = prior;
  bool flip = false;
  for (int s = 0; s <= kLast; ++s) {
    const Step &step = steps[s];
    const std::int32_t count = *step.counter;
    // Each low is positive, so a count cannot be both. For the range 5 to 7, a count of 6 is
    // positive, -6 is negative, and 0 or 8 fires nothing.
    const bool positive = count >= step.low && count <= step.high;
    const bool negative = count <= -step.low && count >= -step.high;
    if (!(positive || negative) || !(step.entry > p)) continue;
    // The last step answers at once.
    if (s == kLast) return positive ? step.entry : 1.0 - step.entry;
    p = step.entry;
    // The direction belongs to the step that last raised p. From a prior of 0.5, a negative step
    // at 0.6 followed by a positive one at 0.7 returns 0.7; were the second negative too, the
    // result would be 0.3.
    flip = negative;
  }
  // When no step fires, flip is still false and the prior comes back unchanged.
  return flip ? 1.0 - p : p;
}

double calcFrameOrientationProb(OrvOrderOrientationThresholds thresholds, OrvOrderOrientationTables tables,
                                double prior, const std::int16_t *plane0, const std::int16_t *plane1,
                                const std::int16_t *plane2) {
  OrvOrientationVotes votes;
  countOrientationVotes(thresholds, plane0, plane1, plane2, votes);
  return decideOrientation(votes, tables, prior);
}
