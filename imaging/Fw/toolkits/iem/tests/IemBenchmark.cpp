// Costs of the analysis planes at working sizes: convolutions, a 3-D table,
// a labelling, interpolation and block aggregation, and the battery and the
// flesh analysis's reduction and pad emulated beside their host twins.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Iem3DLut.h"
#include "IemBattery.h"
#include "IemKernelPlane.h"
#include "IemTImage.h"
#include "iemAggregate.h"
#include "iemInterpolate.h"
#include "ImaGuestSession.h"

namespace iem_benchmark {

// xorshift32 values, so every run works on the same data.
std::uint32_t next(std::uint32_t &state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

template <class T>
IemTPlane<T> noise(std::int32_t rows, std::int32_t cols, std::uint32_t seed, std::uint32_t range) {
  IemTPlane<T> plane(rows, cols);
  for (std::int32_t i = 0; i < rows * cols; ++i) plane.getData()[i] = static_cast<T>(next(seed) % range);
  return plane;
}

template <class T>
void Convolve(benchmark::State &state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  const IemTPlane<T> in = noise<T>(2000, 3000, 7, 4096);
  const std::vector<double> weights(static_cast<std::size_t>(size * size), 1.0);
  const IemKernelPlane kernel(size, size, weights.data());
  for (auto _ : state) benchmark::DoNotOptimize(convolve(in, kernel).getBody());
  state.SetItemsProcessed(state.iterations() * 2000 * 3000);
}
BENCHMARK_TEMPLATE(Convolve, short)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Convolve, float)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

// Back to 2000 x 3000 from a plane of half the size, as the texture filter
// does after its reduction.
template <class T>
void Interpolate(benchmark::State &state) {
  const IemTPlane<T> in = noise<T>(1000, 1500, 9, 4096);
  for (auto _ : state) benchmark::DoNotOptimize(iemInterpolate(in, 2000, 3000).getBody());
  state.SetItemsProcessed(state.iterations() * 2000 * 3000);
}
BENCHMARK_TEMPLATE(Interpolate, short)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Interpolate, float)->Unit(benchmark::kMillisecond);

// 2 x 2 block means of a 2000 x 3000 plane.
template <class T>
void Aggregate(benchmark::State &state) {
  const IemTPlane<T> in = noise<T>(2000, 3000, 13, 4096);
  for (auto _ : state) benchmark::DoNotOptimize(iemAggregate(in, 2, 2, true).getBody());
  state.SetItemsProcessed(state.iterations() * 2000 * 3000);
}
BENCHMARK_TEMPLATE(Aggregate, unsigned char)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Aggregate, short)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Aggregate, float)->Unit(benchmark::kMillisecond);

void ThreeDTable(benchmark::State &state) {
  constexpr std::int32_t n = 17, outputs = 3;
  double *axes[3];
  for (double *&axis : axes) {
    axis = new double[n];
    for (std::int32_t i = 0; i < n; ++i) axis[i] = i * 2048.0;
  }
  double *table = new double[n * n * n * outputs];
  std::uint32_t seed = 11;
  for (std::int32_t i = 0; i < n * n * n * outputs; ++i) table[i] = next(seed) % 32768;
  const Iem3DLut lut(n, n, n, outputs, axes[0], axes[1], axes[2], table);
  IemTImage<short> image(3, 1024, 1024);
  for (std::int32_t p = 0; p < 3; ++p) image.getPlane(p) = noise<short>(1024, 1024, 20 + p, 32768);
  for (auto _ : state) benchmark::DoNotOptimize(lut.apply(image).getBody());
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(ThreeDTable)->Unit(benchmark::kMillisecond);

void LabelNoisyPlane(benchmark::State &state) {
  const IemTPlane<unsigned char> mask = noise<unsigned char>(1000, 1000, 5, 2);
  std::vector<std::int32_t> labels(1000 * 1000);
  for (auto _ : state) benchmark::DoNotOptimize(iemLabelRegions(mask.getData(), 1000, 1000, labels.data()));
  state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}
BENCHMARK(LabelNoisyPlane)->Unit(benchmark::kMillisecond);

void BatteryHost(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(iemRunBattery(1).size());
}
BENCHMARK(BatteryHost)->Unit(benchmark::kMillisecond);

void BatteryEmulated(benchmark::State &state) {
  ima_guest_testing::ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  const auto size = static_cast<std::uint32_t>(iemRunBattery(1).size());
  const std::uint32_t out = guest.reserve(size);
  // The emulated heap never reuses what the guest frees; each run starts
  // again from the same mark.
  const std::uint32_t mark = guest.session().heap_top;
  for (auto _ : state) {
    benchmark::DoNotOptimize(guest.call("IemBatteryRun", {1u, out, size}));
    guest.session().heap_top = mark;
  }
}
BENCHMARK(BatteryEmulated)->Unit(benchmark::kMillisecond);

// The flesh analysis's 2 x 2 reduction of a 256 x 384 short colour image
// (step 0) and centred edge pad of one plane (step 1), host and emulated.
void FleshStepHost(benchmark::State &state) {
  const auto step = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(iemRunFleshStep(step, 256, 384));
}
BENCHMARK(FleshStepHost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FleshStepEmulated(benchmark::State &state) {
  ima_guest_testing::ImaGuestSession guest(KORVEL_IEM_BATTERY_TEST_DLL);
  const auto step = static_cast<std::uint32_t>(state.range(0));
  const std::uint32_t mark = guest.session().heap_top;
  for (auto _ : state) {
    benchmark::DoNotOptimize(guest.call("IemBatteryFleshStep", {step, 256u, 384u}));
    guest.session().heap_top = mark;
  }
}
BENCHMARK(FleshStepEmulated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace iem_benchmark

BENCHMARK_MAIN();
