// The render builder's kernels on a 6000 x 4000 16-bit RGB frame, one
// thread: the Ast kernel (any rectangle: throughput in megapixels a
// second), and the whole-image Shasta (pedestal filter on, the tone table
// on the pedestal) and pedestal-filter kernels (time a frame and the
// process's peak resident memory beyond what it held before).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAstOpT.h"
#include "ImaPfdOp.h"
#include "ImaShastaOp.h"
#include "Tsc1DLutT.h"
#include "benchmarkPicture.h"

namespace orv_ima_builder_benchmark {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;
using benchmark_picture::residentMiB;

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

Buffer frame() {
  return Buffer(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
}

// A gentle S-curve over the 12-bit range.
std::vector<short> curve() {
  std::vector<short> entries(4096);
  for (std::int32_t z = 0; z < 4096; ++z)
    entries[z] = static_cast<short>(z < 2048 ? z - (2048 - z) * z / 8192 : z + (z - 2048) * (4095 - z) / 8192);
  return entries;
}

template <class Kernel>
void run(benchmark::State &state, Kernel &kernel, const Buffer &output, double before) {
  for (auto _ : state) {
    kernel.genRect(*output, 0);
    benchmark::DoNotOptimize(output->data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = residentMiB() - before;
}

void ast(benchmark::State &state) {
  const double before = residentMiB();
  std::vector<short> tone = curve();
  std::vector<std::int32_t> gains(4096);
  for (std::int32_t z = 0; z < 4096; ++z) gains[z] = 16384 + (z % 512) * 8;
  const Table toneTable(new Tsc1DLutT<short>(tone.data(), 1, 4096, Tsc1DLutT<short>::copy));
  const Table gainTable(new Tsc1DLutT<std::int32_t>(gains.data(), 1, 4096, Tsc1DLutT<std::int32_t>::copy));
  const Buffer output = frame();
  ImaAstOpT<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(benchmark_picture::pictureOf(kWidth, kHeight))),
                          toneTable, gainTable);
  run(state, kernel, output, before);
}
BENCHMARK(ast)->Unit(benchmark::kMillisecond)->Iterations(5);

void shasta(benchmark::State &state) {
  const double before = residentMiB();
  ShastaResults results;
  results.bFilterOn = true;
  for (const short v : curve()) results.toneLut.push_back(v);
  const Buffer output = frame();
  ImaShastaOp<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(benchmark_picture::pictureOf(kWidth, kHeight))),
                            ShastaParams(), results, "", "", 0);
  run(state, kernel, output, before);
}
BENCHMARK(shasta)->Unit(benchmark::kMillisecond)->Iterations(2);

void pfd(benchmark::State &state) {
  const double before = residentMiB();
  std::vector<short> tone = curve();
  const Table toneTable(new Tsc1DLutT<short>(tone.data(), 1, 4096, Tsc1DLutT<short>::copy));
  const Buffer output = frame();
  ImaPfdOp<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(benchmark_picture::pictureOf(kWidth, kHeight))),
                         toneTable);
  run(state, kernel, output, before);
}
BENCHMARK(pfd)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace orv_ima_builder_benchmark
BENCHMARK_MAIN();
