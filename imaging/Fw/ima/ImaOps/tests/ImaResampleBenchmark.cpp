// The resampling and reorientation kernels on 6000 x 4000 three-band
// images (unsigned 8-bit and signed 16-bit): every kernel path (floating
// point, fixed point, sixteen-phase, packed 14-bit, caller function) at
// 1/2, 1/4, 1600 / 6000 and 2 times the size, and a quarter turn of the
// 24 megapixels. Output tiles of 256 x 256 are computed on one thread or
// shared out to every core the process may use. Reported in megapixels
// per second of wall time: "in" counts the input, "out" the output.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Ima8bitResampleOp.h"
#include "ImaIntResampleOpT.h"
#include "ImaReorientOpT.h"
#include "ImaResampleOpT.h"
#include "ImaResampleOpU8P3Mmx.h"
#include "ImaResampleUserOpT.h"

namespace ima_resample_benchmark {

// With these sizes every output width used below gives a height by whole-number division: 3000
// gives 2000, 1500 gives 1000, 12000 gives 8000, and 1600 gives 1066, the fraction dropped.
constexpr std::int32_t kWidth = 6000, kHeight = 4000, kBands = 3, kTile = 256;

// Fills the image from a generator with a fixed start value, so repeated runs and both sample
// types measure the same pixels.
template <class T>
DroskSmartPtr<Ima2DImage> image() {
  DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(kWidth, kHeight, kBands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  auto *samples = reinterpret_cast<T *>(buffer->data());
  std::uint32_t state = 7;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(kWidth) * kHeight * kBands; ++i) {
    // Unsigned arithmetic wraps modulo 2^32. The top byte is kept because the low bits of such a
    // generator repeat after short cycles, and it keeps short samples within the 0 to 255 range
    // that the kernels are given.
    state = state * 1664525u + 1013904223u;
    samples[i] = static_cast<T>(state >> 24);
  }
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(buffer));
}

double catmullRom(double d) {
  const double a = std::fabs(d);
  if (a < 1) return 1.5 * a * a * a - 2.5 * a * a + 1;
  if (a < 2) return -0.5 * a * a * a + 2.5 * a * a - 4 * a + 2;
  return 0;
}

// The values travel as benchmark arguments and are cast back in resample, so a report line with
// path:2 means Phase.
enum Path : std::int32_t { Floating, Fixed, Phase, Packed, Caller };

template <class T>
DroskSmartPtr<ImaImageOp> kernel(Path path, const DroskSmartPtr<Ima2DImage> &input, std::int32_t w, std::int32_t h,
                                 std::int32_t type) {
  // Phase and Packed ignore T and need unsigned 8-bit input, which is why the list for short
  // leaves them out.
  switch (path) {
    case Fixed: return new ImaIntResampleOpT<T>(input, w, h, type, T(0), T(255));
    case Phase: return new Ima8bitResampleOp(input, w, h, type, 16);
    case Packed: return new ImaResampleOpU8P3Mmx(input, w, h, type, 0, 255);
    case Caller: return new ImaResampleUserOpT<T>(input, w, h, catmullRom, 4, catmullRom, 4, T(0), T(255));
    default: return new ImaResampleOpT<T>(input, w, h, type, T(0), T(255));
  }
}

// Every output tile once, on `threads` threads (0: every core).
template <class T>
void computeTiles(ImaImageOp &op, std::int32_t w, std::int32_t h, std::int32_t threads) {
  // Rounds up so that a partial last column or row gets its tile: 1600 x 1066 needs 7 columns and
  // 5 rows.
  const std::int32_t columns = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
  std::atomic<std::int32_t> next{0};
  const auto work = [&] {
    // The atomic increment hands a tile number to one worker, so fast workers take more tiles and
    // no tile is computed twice.
    for (std::int32_t t = next++; t < columns * rows; t = next++) {
      const ImaRect r(t % columns * kTile, t / columns * kTile, kTile, kTile);
      // Clipping keeps edge tiles inside the output: at width 1600 the seventh column starts at
      // 1536 and is 64 wide. The allocation is part of the measured time.
      ImaRectBuffer tile(r.intersect(ImaRect(0, 0, w, h)), kBands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T)));
      tile.allocate();
      op.genRect(tile, 0);
      benchmark::DoNotOptimize(tile.data());
    }
  };
  if (threads == 0) threads = static_cast<std::int32_t>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the count is unknown; the work then runs on the calling
  // thread.
  if (threads <= 1) {
    work();
    return;
  }
  std::vector<std::thread> workers;
  for (std::int32_t i = 0; i < threads; ++i) workers.emplace_back(work);
  // The workers hold references to locals of this function, so they must finish before it returns.
  for (std::thread &worker : workers) worker.join();
}

void rates(benchmark::State &state, double outPixels) {
  state.counters["in MP/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6,
                                                 benchmark::Counter::kIsRate);
  state.counters["out MP/s"] = benchmark::Counter(outPixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// Arguments: path, resampling type, output width (the height follows the
// aspect), threads.
template <class T>
void resample(benchmark::State &state) {
  // Built once per sample type and shared by its runs, outside the timed loop.
  static const DroskSmartPtr<Ima2DImage> input = image<T>();
  const auto path = static_cast<Path>(state.range(0));
  const auto type = static_cast<std::int32_t>(state.range(1));
  const auto w = static_cast<std::int32_t>(state.range(2));
  const std::int32_t h = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * kHeight / kWidth);
  const DroskSmartPtr<ImaImageOp> op = kernel<T>(path, input, w, h, type);
  ImaOutputInfo info;
  if (!op->getOutputInfo(info, 0)) {
    state.SkipWithError("the kernel cannot describe its output");
    return;
  }
  for (auto _ : state) computeTiles<T>(*op, w, h, static_cast<std::int32_t>(state.range(3)));
  rates(state, static_cast<double>(w) * h);
}

template <class T>
void reorient(benchmark::State &state) {
  static const DroskSmartPtr<Ima2DImage> input = image<T>();
  ImaReorientOpT<T> op(input, ImaReorientOp::RCW);
  ImaOutputInfo info;
  if (!op.getOutputInfo(info, 0)) {
    state.SkipWithError("the kernel cannot describe its output");
    return;
  }
  // A quarter turn swaps the sides, so the tiles cover 4000 columns by 6000 rows.
  for (auto _ : state) computeTiles<T>(op, kHeight, kWidth, static_cast<std::int32_t>(state.range(0)));
  rates(state, static_cast<double>(kWidth) * kHeight);
}

void resampleArguments(benchmark::internal::Benchmark *b, const std::vector<std::int64_t> &paths) {
  for (std::int64_t threads : {1, 0})
    for (std::int64_t path : paths)
      for (std::int64_t type : {1, 2})
        for (std::int64_t w : {3000, 1500, 1600, 12000}) {
          // Phase runs under BILINEAR alone, and Caller brings its own cubic, so it is listed
          // under type 2 alone.
          if (path == Phase && type != 1) continue;
          if (path == Caller && type != 2) continue;
          b->Args({path, type, w, threads});
        }
  // Real time is needed because the work of the spawned threads does not show in the main thread's
  // CPU time.
  b->ArgNames({"path", "type", "width", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK_TEMPLATE(resample, unsigned char)->Apply([](benchmark::internal::Benchmark *b) {
  resampleArguments(b, {Floating, Fixed, Phase, Packed, Caller});
});
BENCHMARK_TEMPLATE(resample, short)->Apply([](benchmark::internal::Benchmark *b) {
  resampleArguments(b, {Floating, Fixed, Caller});
});
BENCHMARK_TEMPLATE(reorient, unsigned char)->Arg(1)->Arg(0)->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(reorient, short)->Arg(1)->Arg(0)->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_resample_benchmark

BENCHMARK_MAIN();
