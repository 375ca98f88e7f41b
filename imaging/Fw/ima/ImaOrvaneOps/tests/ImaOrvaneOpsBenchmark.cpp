// The noise and sharpening kernels on a 6000 x 4000 16-bit RGB image: the
// Arf filter with its six default passes (and with blocks of 4), and the
// belief-map sharpening kernel's gathering into planes and back around a
// filter that does nothing (the filter itself is not built yet), and the
// adaptive sharpening kernel with its default settings and a noise table
// (adaptive factor, measured variance, morphological base), whole and in
// small tiles, MP/s on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAdaptSharpOpT.h"
#include "ImaBBASOp.h"
#include "ImaI16ArfOp.h"
#include "Tsc1DLutT.h"
#include "benchmarkPicture.h"

namespace ima_orvane_ops_benchmark {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

using benchmark_picture::residentMiB;

Buffer pictureOf() { return benchmark_picture::pictureOf(kWidth, kHeight); }

template <class Kernel>
void runKernel(benchmark::State &state, Kernel &kernel, const Buffer &output, double before) {
  for (auto _ : state) {
    kernel.genRect(*output, 0);
    benchmark::DoNotOptimize(output->data());
  }
  state.counters["peak_MiB"] = residentMiB() - before;
}

void arf(benchmark::State &state) {
  const double before = residentMiB();
  std::vector<short> entries(4096);
  for (std::int32_t z = 0; z < 4096; ++z)
    entries[z] = static_cast<short>(z < 2048 ? z + z / 8 : 2304 + (z - 2048) * 3 / 4);
  const ConstDroskSmartPtr<Tsc1DLut> tone(new Tsc1DLutT<short>(entries.data(), 1, 4096, Tsc1DLutT<short>::copy));
  ImaArfParams params;
  params.blockSize = static_cast<std::int16_t>(state.range(0));
  const Buffer output(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaI16ArfOp kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(pictureOf())), tone, params);
  runKernel(state, kernel, output, before);
}
BENCHMARK(arf)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

class GatherOnly : public ImaBBASOp<short> {
 public:
  using ImaBBASOp<short>::ImaBBASOp;

 protected:
  void sharpen(IemTImage<short> &planes, const std::vector<BBASSharpenBelief> &) override {
    benchmark::DoNotOptimize(planes.getTPlane(0).getData());
  }
};

void bbasGatherScatter(benchmark::State &state) {
  const double before = residentMiB();
  const Buffer output(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  GatherOnly kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(pictureOf())), BBASParameters(), {}, {}, {}, {}, {}, "",
                    "", 0);
  runKernel(state, kernel, output, before);
}
BENCHMARK(bbasGatherScatter)->Unit(benchmark::kMillisecond)->Iterations(3);

void adaptSharp(benchmark::State &state) {
  const double before = residentMiB();
  std::vector<double> noise(4096);
  for (std::int32_t z = 0; z < 4096; ++z) noise[z] = 4 + z / 512.0;
  ImaAdaptSharpParams params;
  params.noiseTable =
      ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<double>(noise.data(), 1, 4096, Tsc1DLutT<double>::copy));
  const Buffer output(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaAdaptSharpOpT<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(pictureOf())), params);
  runKernel(state, kernel, output, before);
  state.counters["MP_per_s"] =
      benchmark::Counter(kWidth * kHeight / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(adaptSharp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same kernel asked for small tiles, as a render of a view does, with
// a 16-bit noise table that has to be read as doubles: what a tile costs
// beyond its pixels.
void adaptSharpTiles(benchmark::State &state) {
  const std::int32_t tile = static_cast<std::int32_t>(state.range(0)), across = 1536, down = 1024;
  std::vector<short> noise(4096);
  for (std::int32_t z = 0; z < 4096; ++z) noise[z] = static_cast<short>(4 + z / 512);
  ImaAdaptSharpParams params;
  params.noiseTable = ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(noise.data(), 1, 4096, Tsc1DLutT<short>::copy));
  ImaAdaptSharpOpT<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(pictureOf())), params);
  for (auto _ : state)
    for (std::int32_t y = 0; y < down; y += tile)
      for (std::int32_t x = 0; x < across; x += tile) {
        ImaRectBuffer output(ImaRect(x, y, tile, tile), 3, PixelInterleaved, ImaDataType(ImaDataType::Short));
        kernel.genRect(output, 0);
        benchmark::DoNotOptimize(output.data());
      }
  state.counters["MP_per_s"] =
      benchmark::Counter(across * down / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(adaptSharpTiles)->Arg(32)->Arg(128)->ArgNames({"tile"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace ima_orvane_ops_benchmark
BENCHMARK_MAIN();
