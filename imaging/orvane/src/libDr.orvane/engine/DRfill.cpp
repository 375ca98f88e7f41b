/*
 * Replaces defect pixels with values computed from good pixels nearby, in three ways: the best
 * matching pair of opposite neighbours, a distance-weighted window mean repeated in passes, and a
 * mean along the lines that match best across the defect. The first and the last handle one pixel
 * per call and are driven by a walk over the mask, with a job record carrying their inputs. The
 * window fill runs its own loops and exchanges its buffers between passes. Distance weights and
 * line offsets come from one table object shared by the whole process.
 */
#include "DRfill.h"

#include "DRstatus.h"
#include "DroskProcessWide.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace DRfillFile {

// The tables every fill shares: built once on first use, read-only after.
struct Tables {
  // Indexed by absolute row and column distance: [3][4] holds 1/5 = 0.2. The centre has weight 0,
  // so a pixel never contributes to its own value.
  double weight[11][11];
  // Direction i, step s is at i * kDRlineSteps + s - 1, so steps count from 1. Only half a circle
  // is stored; the opposite side is the negated offset.
  int16_t offsetsX[kDRlineDirections * kDRlineSteps];
  int16_t offsetsY[kDRlineDirections * kDRlineSteps];
  int32_t lineStatus = kDRok;

  // Nearest integer with halves up; a negative value always goes down from
  // its truncation.
  static int32_t roundLine(double v) {
    if (v >= 0) return static_cast<int32_t>(std::floor(v + 0.5));
    return static_cast<int32_t>(v) - 1;
  }

  Tables() {
    for (int dy = 0; dy <= 10; ++dy)
      for (int dx = 0; dx <= 10; ++dx) weight[dy][dx] = dx == 0 && dy == 0 ? 0.0 : 1.0 / std::sqrt(dx * dx + dy * dy);
    const double pi = std::acos(-1.0);
    for (int32_t i = 0; i < kDRlineDirections; ++i) {
      const double angle = static_cast<double>(i) / kDRlineDirections * pi;
      const double c = std::cos(angle), s = std::sin(angle);
      for (int32_t step = 1; step <= kDRlineSteps; ++step) {
        int32_t dx, dy;
        // Axis directions bypass the tangent. At i = 4 the computed cosine is a tiny non-zero
        // number that the cast turns into 0, giving (0, step).
        if (2 * i == kDRlineDirections || s == 0 || c == 0) {
          dx = step * static_cast<int32_t>(c);
          dy = step * static_cast<int32_t>(s);
        } else {
          const double t = std::tan(angle);
          if (t == 0) {
            // The weights are complete by now, so the window fill still works; only users of the
            // line offsets see this status.
            lineStatus = kDRbadArgument;
            return;
          }
          // The longer axis advances one pixel per step, so a line has no gaps: at 22.5 degrees
          // step 5 gives (5, 2), at 67.5 degrees (2, 5).
          if (std::fabs(c) >= std::fabs(s)) {
            dx = step;
            dy = roundLine(t * step);
            if (t < 0) dx = -dx, dy = -dy;
          } else {
            dy = step;
            dx = roundLine(step / t);
          }
        }
        offsetsX[i * kDRlineSteps + step - 1] = static_cast<int16_t>(dx);
        offsetsY[i * kDRlineSteps + step - 1] = static_cast<int16_t>(dy);
      }
    }
  }
};

DroskProcessWide<Tables> gTables;

struct DirectionalJob {
  const int16_t* source;
  int16_t* target;
  int32_t width, height;
  int32_t excluded;
  const DRbitPlane* mask;
};

// Steps of the four directions in the order they are tried: horizontal,
// anti-diagonal, vertical, diagonal (one side; the other is the negation).
constexpr int32_t kDirections[4][2] = {{-1, 0}, {-1, 1}, {0, -1}, {-1, -1}};

// The first clear pixel from (x, y) along (dx, dy), or false when the walk
// leaves the image first.
bool sideEnd(const DirectionalJob& j, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t& ex, int32_t& ey) {
  // Starts at 1 because the pixel itself is a defect. Each direction moves on at least one axis,
  // so the walk always ends at a clear pixel or the border.
  for (int32_t t = 1;; ++t) {
    const int32_t px = x + t * dx, py = y + t * dy;
    if (px < 0 || py < 0 || px >= j.width || py >= j.height) return false;
    if (!DRplaneGetBitFast(j.mask, px, py)) {
      ex = px;
      ey = py;
      return true;
    }
  }
}

int32_t fillDirectional(void* user, int32_t x, int32_t y) {
  const DirectionalJob& j = *static_cast<const DirectionalJob*>(user);
  const int32_t n = j.width * j.height;
  // Both ends start at the pixel itself. If no direction has a clear pixel on both sides, the
  // average below gives back the source value.
  int32_t bestP = y * j.width + x, bestQ = bestP;
  int64_t bestScore = -1;
  for (int32_t d = 0; d < 4; ++d) {
    if (d == j.excluded) continue;
    int32_t px, py, qx, qy;
    if (!sideEnd(j, x, y, kDirections[d][0], kDirections[d][1], px, py)) continue;
    if (!sideEnd(j, x, y, -kDirections[d][0], -kDirections[d][1], qx, qy)) continue;
    const int32_t p = py * j.width + px, q = qy * j.width + qx;
    int64_t score = 0;
    for (int b = 0; b < 3; ++b) {
      // Squared over three planes this can pass the 32-bit range, hence the wide type. Differences
      // of 3, 4 and 0 score 25.
      const int64_t diff = j.source[b * n + p] - j.source[b * n + q];
      score += diff * diff;
    }
    // The strict comparison lets the direction tried first win a tie.
    if (bestScore < 0 || score < bestScore) {
      bestScore = score;
      bestP = p;
      bestQ = q;
    }
  }
  const int32_t at = y * j.width + x;
  for (int b = 0; b < 3; ++b)
    j.target[b * n + at] = static_cast<int16_t>((j.source[b * n + bestP] + j.source[b * n + bestQ]) / 2);
  return 0;
}

// Without a usable plane, good means not a defect; with one, that plane alone decides, whatever
// the mask says.
inline bool usableAt(const DRfillParams& p, int32_t x, int32_t y) {
  return p.usable ? DRplaneGetBitFast(p.usable, x, y) != 0 : DRplaneGetBitFast(p.mask, x, y) == 0;
}

} // namespace DRfillFile

int32_t DRfillDirectional(const int16_t* source, int32_t width, int32_t height, int32_t excludedDirection,
                          const DRbitPlane* mask, int16_t* target) {
  // Target is written only at the pixels the walk visits, so the caller has to supply the other
  // pixels there.
  if (!mask) return kDRnoPlane;
  DRfillFile::DirectionalJob job{source, target, width, height, excludedDirection, mask};
  return DRplaneForEach(mask, 1, DRfillFile::fillDirectional, &job);
}

// Works from the rim of a defect inwards: each pass fills the pixels with enough good neighbours,
// and the next pass counts those as good. On return params->target names the buffer with the
// result, which need not be the one passed in.
int32_t DRfillInverseDistance(DRfillParams* params) {
  using DRfillFile::usableAt;
  if (!params || !params->mask || !params->nextMask) return kDRnoPlane;
  DRfillParams& p = *params;
  // The weight table reaches ten pixels from the centre.
  if (p.windowWidth / 2 > 10 || p.windowHeight / 2 > 10 || p.windowWidth < 1 || p.windowHeight < 1)
    return kDRbadArgument;
  const auto& weight = DRfillFile::gTables.get().weight;
  const int32_t n = p.width * p.height;
  const int32_t hw = p.windowWidth / 2, hh = p.windowHeight / 2;
  p.passes = 0;
  for (;;) {
    p.visited = p.filled = 0;
    // Starting from copies, a pixel skipped in this pass keeps its sample and its mask bit.
    std::memcpy(p.target, p.source, sizeof(int16_t) * 3 * static_cast<size_t>(n));
    int32_t status = DRplaneCopy(p.nextMask, p.mask);
    if (status == kDRok && p.usable) status = DRplaneCopy(p.nextUsable, p.usable);
    if (status != kDRok) return status;
    for (int32_t y = 0; y < p.height; ++y) {
      for (int32_t x = 0; x < p.width; ++x) {
        if (!DRplaneGetBitFast(p.mask, x, y)) continue;
        ++p.visited;
        int32_t x0 = x - hw, x1 = x + hw, y0 = y - hh, y1 = y + hh;
        // A window cut by the border holds fewer pixels and so has its own minimum. With width 100
        // and a half width of 2, column 98 is already cut.
        const bool cut = x0 < 0 || y0 < 0 || x1 >= p.width || y1 >= p.height;
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 >= p.width) x1 = p.width - 1;
        if (y1 >= p.height) y1 = p.height - 1;
        int32_t count = 0;
        status = p.usable ? DRplaneCountRect(p.usable, x0, y0, x1, y1, &count)
                          : DRplaneCountClearRect(p.mask, x0, y0, x1, y1, &count);
        if (status != kDRok) return status;
        // The test for zero also covers a configured minimum of 0, where there would be nothing to
        // average.
        if (count < (cut ? p.minUsableAtBorder : p.minUsable) || count == 0) continue;
        double sw = 0, sums[3] = {0, 0, 0};
        int32_t met = 0;
        for (int32_t yy = y0; yy <= y1 && met < count; ++yy)
          for (int32_t xx = x0; xx <= x1 && met < count; ++xx) {
            if (!usableAt(p, xx, yy)) continue;
            ++met;
            const double w = weight[yy > y ? yy - y : y - yy][xx > x ? xx - x : x - xx];
            sw += w;
            for (int b = 0; b < 3; ++b) sums[b] += w * p.source[b * n + yy * p.width + xx];
          }
        // Happens when a usable plane marks only the centre itself, whose weight is 0.
        if (sw <= 0) continue;
        ++p.filled;
        // Example: 100 at distance 1 and 130 at distance 2 give (100 + 65) / 1.5 = 110.
        for (int b = 0; b < 3; ++b) p.target[b * n + y * p.width + x] = static_cast<int16_t>(sums[b] / sw + 0.5);
        // Goes into the next planes, so pixels later in this pass do not yet see this one as good.
        DRplaneSetBitFast(p.nextMask, x, y, 0);
        if (p.usable) DRplaneSetBitFast(p.nextUsable, x, y, 1);
      }
    }
    // Ends when no defect was met, none could be filled or all were filled. Leaving before the
    // exchange keeps the newest image in target.
    if (p.visited == 0 || p.filled == 0 || p.filled == p.visited) break;
    std::swap(p.source, p.target);
    std::swap(p.mask, p.nextMask);
    // Both planes must be given or both null, since the exchange turns each into the other.
    std::swap(p.usable, p.nextUsable);
    ++p.passes;
  }
  ++p.passes;
  return kDRok;
}

int32_t DRlineFillTables(const int16_t** offsetsX, const int16_t** offsetsY) {
  const DRfillFile::Tables& t = DRfillFile::gTables.get();
  if (t.lineStatus != kDRok) return t.lineStatus;
  *offsetsX = t.offsetsX;
  *offsetsY = t.offsetsY;
  return kDRok;
}

int32_t DRlineFillJobInit(DRlineFillJob* job, int16_t* target, const int16_t* source, const DRbitPlane* mask,
                          int32_t width, int32_t height, uint32_t lineLength) {
  if (!job || !mask) return kDRnoPlane;
  std::memset(job, 0, sizeof *job);
  job->target = {width, height, target};
  // The cast only fits the pointer to the shared image type; the line fill reads source and never
  // writes it.
  job->source = {width, height, const_cast<int16_t*>(source)};
  job->mask = mask;
  job->width = width;
  job->height = height;
  job->angleSteps = 2 * kDRlineDirections;
  job->stepsPerDirection = kDRlineSteps;
  job->lineLength = lineLength;
  return DRlineFillTables(&job->offsetsX, &job->offsetsY);
}

namespace DRfillFile {

struct LineWalk {
  const DRlineFillJob& job;
  int32_t x, y;
  int32_t plane;

  // The sample at step s of direction k on side sign (+1 or -1), or false
  // when that side is outside the image or on a defect pixel.
  bool sample(int32_t k, int32_t s, int32_t sign, int32_t* v, double* w) const {
    // The weight set below uses the true distance, not the step number: offset (5, 2) weighs 1 /
    // sqrt(29), about 0.186.
    const int32_t dx = job.offsetsX[k * job.stepsPerDirection + s - 1];
    const int32_t dy = job.offsetsY[k * job.stepsPerDirection + s - 1];
    const int32_t px = x + sign * dx, py = y + sign * dy;
    if (px < 0 || py < 0 || px >= job.width || py >= job.height) return false;
    if (DRplaneGetBitFast(job.mask, px, py)) return false;
    const int32_t at = py * job.width + px;
    for (int b = 0; b < 3; ++b) v[b] = job.source.planes[b * plane + at];
    *w = 1.0 / std::sqrt(static_cast<double>(dx * dx + dy * dy));
    return true;
  }
};

} // namespace DRfillFile

// First scores each direction by how well the means on its two sides agree, then averages along
// the best ones. The scores are kept in the job, so one job can serve only one walk at a time.
// Target is written only on success.
int32_t DRfillAlongLines(void* user, int32_t x, int32_t y) {
  DRlineFillJob& job = *static_cast<DRlineFillJob*>(user);
  const int32_t directions = job.angleSteps / 2;
  if (directions > kDRlineDirections) return kDRbadArgument;
  const int32_t plane = job.width * job.height;
  const DRfillFile::LineWalk walk{job, x, y, plane};
  // A line length of 64 asks for 8 samples per side within 32 steps, and each widening adds 16.
  // From 512 on the loop is never entered and the call fails.
  const double quota = job.lineLength / 8.0;
  int32_t reach = static_cast<int32_t>(job.lineLength * 0.5);
  // A short line would otherwise never widen its reach.
  int32_t widen = static_cast<int32_t>(job.lineLength * 0.25);
  if (widen < 1) widen = 1;
  const int32_t at = y * job.width + x;
  while (reach < job.stepsPerDirection) {
    bool anyScore = false, anyUsable = false;
    double bestScore = 0;
    for (int32_t k = 0; k < directions; ++k) {
      // Marks a direction that found too few good samples on a side; real scores are sums of
      // squares and never negative.
      job.scores[k] = -1;
      double sum[2][3] = {}, count[2] = {};
      for (int32_t s = 1; s <= reach; ++s) {
        for (int side = 0; side < 2; ++side) {
          int32_t v[3];
          double w;
          if (!walk.sample(k, s, side == 0 ? 1 : -1, v, &w)) continue;
          anyUsable = true;
          for (int b = 0; b < 3; ++b) sum[side][b] += v[b];
          count[side] += 1;
        }
        if (count[0] >= quota && count[1] >= quota) {
          double score = 0;
          for (int b = 0; b < 3; ++b) {
            const double d = sum[0][b] / count[0] - sum[1][b] / count[1];
            score += d * d;
          }
          job.scores[k] = score;
          if (!anyScore || score < bestScore) bestScore = score;
          anyScore = true;
          break;
        }
      }
    }
    double total[3] = {0, 0, 0}, totalWeight = 0;
    if (anyScore) {
      // Directions up to 30 percent worse than the best join in: a best score of 100 admits 130. A
      // best score of 0 admits only other zeros.
      const double limit = 1.3 * bestScore;
      for (int32_t k = 0; k < directions; ++k) {
        if (job.scores[k] == -1 || job.scores[k] > limit) continue;
        double sums[3] = {0, 0, 0}, weights = 0, count[2] = {};
        for (int32_t s = 1; s <= reach; ++s) {
          for (int side = 0; side < 2; ++side) {
            // Stops a side once it has its quota, so a side with many good pixels cannot outweigh
            // the other.
            if (count[side] >= quota) continue;
            int32_t v[3];
            double w;
            if (!walk.sample(k, s, side == 0 ? 1 : -1, v, &w)) continue;
            count[side] += 1;
            weights += w;
            for (int b = 0; b < 3; ++b) sums[b] += w * v[b];
          }
          if (count[0] >= quota && count[1] >= quota) {
            totalWeight += weights;
            for (int b = 0; b < 3; ++b) total[b] += sums[b];
            break;
          }
        }
      }
      if (totalWeight <= 0) return kDRbadArgument;
    } else if (anyUsable) {
      // Some good samples exist but no direction filled both quotas, so all samples within reach
      // are averaged by distance.
      for (int32_t k = 0; k < directions; ++k)
        for (int32_t s = 1; s <= reach; ++s)
          for (int side = 0; side < 2; ++side) {
            int32_t v[3];
            double w;
            if (!walk.sample(k, s, side == 0 ? 1 : -1, v, &w)) continue;
            totalWeight += w;
            for (int b = 0; b < 3; ++b) total[b] += w * v[b];
          }
    } else {
      // Widens only when not a single good sample was met; once the table's 256 steps are reached,
      // the call gives up with an error.
      reach += widen;
      continue;
    }
    for (int b = 0; b < 3; ++b)
      job.target.planes[b * plane + at] = static_cast<int16_t>(total[b] / totalWeight + 0.5);
    return kDRok;
  }
  return kDRbadArgument;
}
