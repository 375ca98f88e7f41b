// Defect correction: every sample whose crosstalk-free infrared log code lies
// more than T below the clear level is rebuilt from its neighbours, weighted
// by how clean each neighbour's infrared is; its infrared goes back to clear.
//
// A frame is the region (0, 0, width − 1, height − 1), so one kernel serves
// whole frames and regions alike: it never reads or writes outside the region
// and treats the region's border with edge neighbourhoods even where the
// frame goes on. The width class is the frame's, also for a narrower region.
#include "ombrel_kernel.h"

#include "ombrel_engine.h"
#include "platform/ombrel_platform.h"

namespace ombrel {

namespace {

constexpr int kMaxNeighbours = 21;  // 5 × 5 without its corners

// What the rules read of one neighbourhood sample.
struct Neighbour {
  float weight;    // w(q)
  float infrared;  // I(q), crosstalk-free infrared log code
  float colour[3];  // L of planes 0, 1, 2
  bool inner;      // inside the 3 × 3 square around p
};

class RowKernel {
 public:
  explicit RowKernel(const KernelWork &work) : w_(work) {}

  template <bool Wide>
  void run() const {
    for (int32_t r = 0; r < w_.rowCount; ++r) {
      const int32_t region_row = w_.firstRow + r;
      const std::ptrdiff_t row_start = static_cast<std::ptrdiff_t>(r) * w_.rowStride;
      for (int32_t x = 0; x < w_.regionWidth; ++x) {
        const std::ptrdiff_t at = row_start + x;
        if (deficit(at) > w_.threshold) correct<Wide>(at, region_row, x);
      }
    }
  }

 private:
  float corrected_infrared(std::ptrdiff_t at) const {
    const float *log = w_.logTable;
    return (log[w_.plane[3][at]] - w_.kk * log[w_.plane[0][at]]) * w_.g;
  }

  float deficit(std::ptrdiff_t at) const { return w_.o - corrected_infrared(at); }

  // A sample at or above the clear level weighs U; the weight falls with the
  // deficit and never drops below 0.02 (nor stays undefined).
  float weight_of(float infrared) const {
    float w = w_.offset + w_.slope * (w_.o - infrared);
    if (w > w_.topWeight) w = w_.topWeight;
    if (!(w >= 0.02f)) w = 0.02f;
    return w;
  }

  // D' for a mean deficit D: nothing for a negative (or undefined) deficit.
  float compensation(float d) const {
    if (!(d >= 0.0f)) return 0.0f;
    const float top = w_.engine->topCode;
    // The factor tables end at M − 1; larger deficits keep its factor.
    const int32_t index = d < top ? static_cast<int32_t>(d) : static_cast<int32_t>(top) - 1;
    return d * w_.factorTable[index];
  }

  Neighbour read(std::ptrdiff_t at, bool inner) const {
    Neighbour n;
    n.infrared = corrected_infrared(at);
    n.weight = weight_of(n.infrared);
    for (int p = 0; p < 3; ++p) n.colour[p] = w_.logTable[w_.plane[p][at]];
    n.inner = inner;
    return n;
  }

  bool interior(int32_t region_row, int32_t x) const {
    return region_row >= 2 && region_row + 2 < w_.regionHeight && x >= 2 &&
           x + 2 < w_.regionWidth;
  }

  template <bool Wide>
  void correct(std::ptrdiff_t at, int32_t region_row, int32_t x) const {
    float rebuilt[3];
    if (interior(region_row, x)) {
      Neighbour hood[kMaxNeighbours];
      const int count = gather_interior(at, hood);
      if (Wide)
        interior_wide(hood, count, read(at, true), rebuilt);
      else
        interior_narrow(hood, count, read(at, true), rebuilt);
    } else {
      Neighbour hood[9];
      const int count = gather_edge(at, region_row, x, hood);
      edge_rule(hood, count, rebuilt);
    }
    for (int p = 0; p < 3; ++p) w_.plane[p][at] = w_.engine->logToSample(rebuilt[p]);
    // Put the infrared back to clear film behind the new plane-0 sample, so
    // later neighbourhoods count this sample as clean.
    const float plane0 = w_.logTable[w_.plane[0][at]];
    w_.plane[3][at] = w_.engine->logToSample(w_.kk * plane0 + w_.clearInfrared);
  }

  // The 21 samples of the 5 × 5 square without its corners, row by row.
  int gather_interior(std::ptrdiff_t at, Neighbour *hood) const {
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      const int reach = (dy == -2 || dy == 2) ? 1 : 2;
      for (int dx = -reach; dx <= reach; ++dx) {
        const bool inner = dy >= -1 && dy <= 1 && dx >= -1 && dx <= 1;
        hood[count++] = read(at + static_cast<std::ptrdiff_t>(dy) * w_.rowStride + dx, inner);
      }
    }
    return count;
  }

  // The 3 × 3 square around p without what lies outside the region.
  int gather_edge(std::ptrdiff_t at, int32_t region_row, int32_t x, Neighbour *hood) const {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      if (region_row + dy < 0 || region_row + dy >= w_.regionHeight) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        if (x + dx < 0 || x + dx >= w_.regionWidth) continue;
        hood[count++] = read(at + static_cast<std::ptrdiff_t>(dy) * w_.rowStride + dx, true);
      }
    }
    return count;
  }

  void edge_rule(const Neighbour *hood, int count, float rebuilt[3]) const {
    float sum_w = 0.0f;
    float sum_wi = 0.0f;
    float sum_wl[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
      sum_w += hood[i].weight;
      sum_wi += hood[i].weight * hood[i].infrared;
      for (int p = 0; p < 3; ++p) sum_wl[p] += hood[i].weight * hood[i].colour[p];
    }
    const float mean_infrared = sum_wi / sum_w;
    const float extra = compensation(w_.o - mean_infrared);
    for (int p = 0; p < 3; ++p) rebuilt[p] = sum_wl[p] / sum_w + extra;
  }

  // Weighted sums over the inner 3 × 3 square and over all 21 samples.
  struct InteriorSums {
    float inner_w = 0.0f, all_w = 0.0f;
    float inner_wi = 0.0f, all_wi = 0.0f;
    float inner_wl[3] = {0.0f, 0.0f, 0.0f};
    float all_wl[3] = {0.0f, 0.0f, 0.0f};
  };

  static InteriorSums sum_interior(const Neighbour *hood, int count) {
    InteriorSums s;
    for (int i = 0; i < count; ++i) {
      const Neighbour &n = hood[i];
      const float wi = n.weight * n.infrared;
      s.all_w += n.weight;
      s.all_wi += wi;
      for (int p = 0; p < 3; ++p) s.all_wl[p] += n.weight * n.colour[p];
      if (!n.inner) continue;
      s.inner_w += n.weight;
      s.inner_wi += wi;
      for (int p = 0; p < 3; ++p) s.inner_wl[p] += n.weight * n.colour[p];
    }
    return s;
  }

  // Colour detail of the inner square against the neighbourhood, and of p
  // against the inner square, stays after the same detail of the infrared is
  // taken off, each scaled by how clean that part is.
  void interior_narrow(const Neighbour *hood, int count, const Neighbour &p,
                       float rebuilt[3]) const {
    const InteriorSums s = sum_interior(hood, count);
    const float ii = s.inner_wi / s.inner_w;
    const float ia = s.all_wi / s.all_w;
    const float extra = compensation(w_.o - ia);
    const float mean_inner_weight = s.inner_w * 0.111111f;
    const float wp = p.weight;
    const float ip = p.infrared;
    for (int c = 0; c < 3; ++c) {
      const float qi = s.inner_wl[c] / s.inner_w;
      const float qa = s.all_wl[c] / s.all_w;
      const float lp = p.colour[c];
      rebuilt[c] = qa + extra + mean_inner_weight * ((qi - qa) - (ii - ia)) +
                   wp * ((lp - qi) - (ip - ii));
    }
  }

  // The part of x outside the band lo..hi.
  static float coring(float x, float lo, float hi) {
    if (x > hi) return x - hi;
    if (x < lo) return x - lo;
    return 0.0f;
  }

  // Colour detail within the span the infrared detail predicts is removed;
  // only the part beyond it remains.
  void interior_wide(const Neighbour *hood, int count, const Neighbour &p,
                     float rebuilt[3]) const {
    const InteriorSums s = sum_interior(hood, count);
    const float ii = s.inner_wi / s.inner_w;
    const float ia = s.all_wi / s.all_w;
    const float d1 = p.infrared - ii;
    const float fine_lo = d1 > 0.0f ? 0.8f * d1 : 2.0f * d1;
    const float fine_hi = d1 > 0.0f ? 2.0f * d1 : 0.8f * d1;
    const float d2 = ii - ia;
    const float middle_lo = d2 > 0.0f ? 0.5f * d2 : 1.6f * d2;
    const float middle_hi = d2 > 0.0f ? 1.6f * d2 : 0.5f * d2;
    float d = w_.o - ia;
    if (!(d >= 0.0f)) d = 0.0f;
    const float extra = compensation(d);
    for (int c = 0; c < 3; ++c) {
      const float qi = s.inner_wl[c] / s.inner_w;
      const float qa = s.all_wl[c] / s.all_w;
      const float lp = p.colour[c];
      rebuilt[c] = qa + coring(qi - qa, middle_lo, middle_hi) +
                   coring(lp - qi, fine_lo, fine_hi) + extra;
    }
  }

  const KernelWork &w_;
};

uint32_t OMBREL_THREAD_CALL narrow_worker(void *record) {
  correct_rows_narrow(*static_cast<const KernelWork *>(record));
  return 0;
}

uint32_t OMBREL_THREAD_CALL wide_worker(void *record) {
  correct_rows_wide(*static_cast<const KernelWork *>(record));
  return 0;
}

// The calling thread's part: frame constants, the row split, its own rows
// and the worker's.
//
// Neighbourhoods reach two rows across the split. The worker is started once
// the calling thread's rows are done, so the result is that of one pass over
// the region in row order, whatever the threads' timing; it is also exactly
// what the emulated library gives, whose worker runs when the caller waits.
template <bool Wide>
void run_kernel(OmbrelEngineBase &engine, uint16_t *planes) {
  platform::request_frame_priorities();
  const OmbrelInfoDynamicTag &info = engine.dynamicInfo;

  KernelWork caller{};
  float kk = engine.effectiveCrosstalk(engine.crosstalk);
  if (kk == 1.0f) kk = 0.99999f;
  caller.kk = kk;
  caller.g = 1.0f / (1.0f - kk);
  caller.o = engine.clearLevel;
  caller.threshold = engine.defectThreshold(engine.crosstalk, engine.staticInfo.bitDepth);
  caller.factorTable = engine.strongCrosstalk(engine.crosstalk) != 0.0f
                           ? engine.strongFactorTable
                           : engine.weakFactorTable;
  caller.clearInfrared = caller.o / caller.g;
  caller.slope = engine.weightSlope;
  caller.offset = engine.weightOffset;
  caller.topWeight = Wide ? 0.99f : 1.0f;
  caller.engine = &engine;
  caller.logTable = engine.logTable;
  caller.rowStride = info.width;
  caller.regionWidth = info.regionRight - info.regionLeft + 1;
  caller.regionHeight = info.regionBottom - info.regionTop + 1;

  const int32_t h = caller.regionHeight;
  const std::size_t plane_size =
      static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height);
  const std::size_t origin = static_cast<std::size_t>(info.regionTop) * info.width + info.regionLeft;

  KernelWork worker = caller;
  caller.firstRow = 0;
  caller.rowCount = h - h / 2;
  worker.firstRow = caller.rowCount;
  worker.rowCount = h / 2;
  for (int p = 0; p < 4; ++p) {
    caller.plane[p] = planes + p * plane_size + origin;
    worker.plane[p] = caller.plane[p] + static_cast<std::size_t>(worker.firstRow) * info.width;
  }

  auto correct_rows = Wide ? correct_rows_wide : correct_rows_narrow;
  correct_rows(caller);
  if (worker.rowCount == 0) return;
  platform::Thread thread;
  if (thread.start(Wide ? wide_worker : narrow_worker, &worker)) {
    thread.wait();
  } else {
    // No worker to be had: the calling thread does its rows as well, so the
    // whole frame is corrected all the same.
    correct_rows(worker);
  }
}

}  // namespace

void correct_rows_narrow(const KernelWork &work) { RowKernel(work).run<false>(); }

void correct_rows_wide(const KernelWork &work) { RowKernel(work).run<true>(); }

int32_t OmbrelEngineBase::correctFrame(uint16_t *planes) {
  estimateCrosstalk(planes);
  fitWeightLine();
  if (dynamicInfo.width >= kWideFrameWidth)
    run_kernel<true>(*this, planes);
  else
    run_kernel<false>(*this, planes);
  elapsedTicks += platform::tick_count() - frameStartTick;
  return kStatusOk;
}

}  // namespace ombrel
