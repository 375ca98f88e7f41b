// The Citras and Asea kernels on a 6000 x 4000 16-bit RGB image with their
// default settings (8-pixel blocks, sigma 8.25): the time of one whole
// image, and the process's peak resident memory beyond what it held before
// the first image (input and output buffers included, 137 MiB each).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Ima2DImage.h"
#include "ImaI16AseaOp.h"
#include "ImaI16CitrasOp.h"
#include "Tsc1DLutT.h"
#include "benchmarkPicture.h"

namespace block_tone_benchmark {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

using benchmark_picture::residentMiB;

Buffer pictureOf() { return benchmark_picture::pictureOf(kWidth, kHeight); }

Table tableOf(std::int32_t (*entry)(std::int32_t)) {
  std::vector<short> entries(4096);
  for (std::int32_t z = 0; z < 4096; ++z) entries[z] = static_cast<short>(entry(z));
  return Table(new Tsc1DLutT<short>(entries.data(), 1, 4096, Tsc1DLutT<short>::copy));
}

template <class Make>
void runKernel(benchmark::State &state, Make make) {
  const double before = residentMiB();
  const Buffer output(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(pictureOf()));
  auto kernel = make(image);
  for (auto _ : state) {
    kernel->compute(*output);
    benchmark::DoNotOptimize(output->data());
  }
  state.counters["peak_MiB"] = residentMiB() - before;
}

void citras(benchmark::State &state) {
  const Table tone = tableOf([](std::int32_t z) { return z < 2048 ? z + z / 8 : 2304 + (z - 2048) * 3 / 4; });
  runKernel(state, [&](const DroskSmartPtr<Ima2DImage> &image) {
    return DroskSmartPtr<ImaI16CitrasOp>(new ImaI16CitrasOp(image, tone, ImaCitrasParams()));
  });
}
BENCHMARK(citras)->Unit(benchmark::kMillisecond)->Iterations(3);

void asea(benchmark::State &state) {
  const Table red = tableOf([](std::int32_t z) { return z < 1500 ? 30 : 0; });
  const Table zero = tableOf([](std::int32_t) { return 0; });
  runKernel(state, [&](const DroskSmartPtr<Ima2DImage> &image) {
    return DroskSmartPtr<ImaI16AseaOp>(new ImaI16AseaOp(image, red, zero, zero, ImaAseaParams()));
  });
}
BENCHMARK(asea)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace block_tone_benchmark

BENCHMARK_MAIN();
