// 24-megapixel renders: into memory through render-to-buffer, and into a
// raw file buffered and unbuffered.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImaMemorySourceOperation.h"
#include "ImaRawImageSink.h"
#include "getAttributeValue.h"
#include "imaRenderToBuffer.h"

namespace ima_sink_benchmark {

// At three 8-bit bands one image is 6000 x 4000 x 3 = 72,000,000 bytes.
constexpr std::int32_t kWidth = 6000;
constexpr std::int32_t kHeight = 4000;

struct Image {
  Image() : samples(static_cast<std::size_t>(kWidth) * kHeight * 3) {
    // The product is cut to 8 bits. As 13 is odd, the pattern runs through all 256 byte values
    // before it repeats.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 13);
    source = DroskSmartPtr<ImaMemorySourceOperation>(
        new ImaMemorySourceOperation(samples.data(), ImaDataType(ImaDataType::UnsignedChar), kWidth, kHeight, 3,
                                     PixelInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  }
  // Declared before the source that is given its address: members are destroyed in reverse order,
  // so the source handle goes before the samples do.
  std::vector<std::uint8_t> samples;
  DroskSmartPtr<ImaMemorySourceOperation> source;
};

void RenderToBuffer(benchmark::State &state) {
  Image image;
  for (auto _ : state) {
    // Starts empty on each pass, so no pass is handed the buffer of the one before. The image is
    // built outside the loop and is not timed.
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(image.source.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0,
                      0, DroskSmartPtr<ImaRenderContext>());
    benchmark::DoNotOptimize(result->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
}
// Rates are taken from wall-clock time, so work on other threads and waiting count too.
BENCHMARK(RenderToBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void RawSink(benchmark::State &state) {
  Image image;
  const std::string path = "ima_sink_benchmark.raw";
  const DroskSmartPtr<ImaRawImageSink> sink(
      new ImaRawImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), path));
  // Set once before the loop, so the passes of one run share the same I/O mode and rewrite the
  // same file.
  findSimpleAttribute<bool>(sink.get(), "useUnbufferedIO")->setValue(state.range(0) != 0);
  for (auto _ : state) sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
  std::remove(path.c_str());
}
BENCHMARK(RawSink)->Arg(0)->Arg(1)->ArgName("unbuffered")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_sink_benchmark

BENCHMARK_MAIN();
