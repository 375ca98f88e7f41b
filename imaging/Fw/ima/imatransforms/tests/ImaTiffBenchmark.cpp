// 24-megapixel 16-bit RGB TIFF files: writing through the sink with 1, 2
// and 8 render threads, and reading the whole image through the source,
// uncompressed and PackBits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTiffImageSink.h"
#include "ImaTiffImageSource.h"
#include "getAttributeValue.h"
#include "imaRenderToBuffer.h"

namespace ima_tiff_benchmark {

constexpr std::int32_t kWidth = 6000;
constexpr std::int32_t kHeight = 4000;
// 144,000,000 bytes an image. The product is formed in 64 bits from its first factor, and the
// totals over many passes need that width: 15 passes already exceed 32 signed bits.
constexpr std::int64_t kBytes = std::int64_t{kWidth} * kHeight * 3 * 2;

// The process id keeps two benchmark runs in the same folder apart. Within one process the name is
// the same on each call, so the source opens, and the clean-up removes, what the sink wrote.
std::string path() { return "ima_tiff_benchmark_" + std::to_string(drosk_platform::currentProcessId()) + ".tif"; }

// Smooth gradients with some texture, so that PackBits finds a few runs.
struct Image {
  Image() : samples(static_cast<std::size_t>(kWidth) * kHeight * 3) {
    // At x = 40, y = 0, band 0 the value is 1 * 64 + (280 & 15) = 72. The largest, (149 + 133 +
    // 80) * 64 + 15 = 23183, fits 16 bits without wrapping.
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          samples[(static_cast<std::size_t>(y) * kWidth + x) * 3 + b] =
              static_cast<std::uint16_t>((x / 40 + y / 30 + b * 40) * 64 + ((x * 7 + y * 3) & 15));
    source = DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
        reinterpret_cast<std::uint8_t *>(samples.data()), ImaDataType(ImaDataType::UnsignedShort), kWidth, kHeight, 3,
        PixelInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  }
  // Must stay ahead of source, which is given the address of these samples, so that the source
  // handle is released first.
  std::vector<std::uint16_t> samples;
  DroskSmartPtr<ImaMemorySourceOperation> source;
};

// The sink draws its pixels from the image, so the image has to live until rendering is over. A
// thread count of 1 turns multithreading off instead of starting a single worker.
DroskSmartPtr<ImaTiffImageSink> newSink(Image &image, std::int32_t compression, std::int32_t threads) {
  const DroskSmartPtr<ImaTiffImageSink> sink(
      new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), 0, path()));
  findSimpleAttribute<std::int32_t>(sink.get(), "compression")->setValue(compression);
  sink->setMultiThreaded(threads > 1, threads, 0);
  return sink;
}

void TiffSink(benchmark::State &state) {
  Image image;
  const DroskSmartPtr<ImaTiffImageSink> sink = newSink(image, 1, static_cast<std::int32_t>(state.range(0)));
  // One sink renders repeatedly, so passes after the first include replacing the existing file.
  for (auto _ : state) sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBytes);
  std::remove(path().c_str());
}
BENCHMARK(TiffSink)->Arg(1)->Arg(2)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// The file is written once, untimed, inside a block of its own, so the 144 MB image and the sink
// are released before reading is measured.
void TiffSource(benchmark::State &state) {
  {
    Image image;
    newSink(image, static_cast<std::int32_t>(state.range(0)), 2)
        ->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  }
  // One source serves all passes, so its construction is not timed. Each pass starts with an empty
  // result.
  const DroskSmartPtr<ImaTiffImageSource> source(new ImaTiffImageSource(drosk_platform::wideFromNarrow(path()), true));
  for (auto _ : state) {
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(source.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0,
                      DroskSmartPtr<ImaRenderContext>());
    benchmark::DoNotOptimize(result->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBytes);
  std::remove(path().c_str());
}
BENCHMARK(TiffSource)->Arg(1)->Arg(32773)->ArgName("compression")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_tiff_benchmark

BENCHMARK_MAIN();
