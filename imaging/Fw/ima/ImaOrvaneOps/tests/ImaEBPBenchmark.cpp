// The EBP chain (gain and offset, gamma, noise filter, black print) on a
// 24-megapixel 12-bit RGB image, and black print and lens falloff alone,
// on one thread; run by hand. Peak memory is the process's high-water mark.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>

#include "Ima2DImage.h"
#include "ImaColorSpaceFamily.h"
#include "ImaEBPBlackPrintOperation.h"
#include "ImaEBPGainAndOffsetOperation.h"
#include "ImaEBPGammaOperation.h"
#include "ImaEBPNoiseFilterOperation.h"
#include "ImaLensFalloffOp.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "ImaTransformFactoryEntry.h"
#include "imaRenderToBuffer.h"

namespace ima_ebp_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

// A ramp with 0 to 63 codes of noise, kept within 300 to 3362. The frame takes 6000 * 4000 * 3 * 2
// = 144 million bytes, which count towards the reported peak.
DroskSmartPtr<ImaRectBuffer> frame() {
  DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  std::uint32_t seed = 7;
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<short> plane(*buffer, b);
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        plane.at(x, y) = static_cast<short>((x / 3 + y / 5 + 200 * b) % 3000 + 300 + (seed >> 26));
      }
  }
  return buffer;
}

// The node is given the bare data pointer, not the smart pointer, so the caller has to keep the
// buffer alive while it renders. The colour space states the 12-bit range, 0 to 4095.
DroskSmartPtr<ImaTransform> source(const DroskSmartPtr<ImaRectBuffer> &buffer) {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(
      buffer->data(), ImaDataType(ImaDataType::Short), kWidth, kHeight, 3, PixelInterleaved,
      ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 4095)), false));
}

// The name must be registered, as the lookup result is used without a test for null. Input 0 of
// the new node is joined to output 0 of the given one, so repeated calls build a chain.
DroskSmartPtr<ImaTransform> after(const char *name, const DroskSmartPtr<ImaTransform> &input) {
  const DroskSmartPtr<ImaTransform> node = findTransformByShortName(name)->create();
  node->connect(0, input, 0);
  return node;
}

void report(benchmark::State &state) {
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024. The mark never falls during a
  // process, so a benchmark also reports the peak of those run before it; run one by itself for
  // its own figure.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // A rate counter is divided by the measured time, so this is the total of megapixels: 24 for
  // each iteration.
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6 * state.iterations(),
                                              benchmark::Counter::kIsRate);
}

void BM_EBPChain24MP(benchmark::State &state) {
  const DroskSmartPtr<ImaRectBuffer> image = frame();
  for (auto _ : state) {
    DroskSmartPtr<ImaTransform> node = source(image);
    // Each pass wraps the chain so far, so the node left at the end is the black print and the
    // gain and offset sit next to the source.
    for (const char *name : {"EBPGainAndOffset", "EBPGamma", "EBPNoiseFilter", "EBPBlackPrint"}) node = after(name, node);
    // A new null pointer in each iteration makes the render supply its own output, so that cost is
    // part of the time.
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, node, DroskSmartPtr<ImaRectBuffer>(), 0, 1, 0,
                      DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
    benchmark::DoNotOptimize(result.get());
  }
  report(state);
}
BENCHMARK(BM_EBPChain24MP)->Unit(benchmark::kSecond)->Iterations(2);

void BM_EBPBlackPrint24MP(benchmark::State &state) {
  const DroskSmartPtr<ImaRectBuffer> image = frame();
  for (auto _ : state) {
    DroskSmartPtr<ImaRectBuffer> result;
    // Source and node are rebuilt in each iteration, but the frame is made once before the loop.
    imaRenderToBuffer(result, after("EBPBlackPrint", source(image)), DroskSmartPtr<ImaRectBuffer>(), 0, 1, 0,
                      DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
    benchmark::DoNotOptimize(result.get());
  }
  report(state);
}
BENCHMARK(BM_EBPBlackPrint24MP)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LensFalloff24MP(benchmark::State &state) {
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(frame()));
  // Unlike the graph benchmarks, this one writes into a single output allocated before the loop,
  // so the time covers building the op and running it.
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  for (auto _ : state) {
    const DroskSmartPtr<ImaImageOp> op(new ImaLensFalloffOp<short>(image, 1250, 4095, 1));
    op->genRect(*out, 0);
    benchmark::DoNotOptimize(out->data());
  }
  report(state);
}
BENCHMARK(BM_LensFalloff24MP)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace ima_ebp_benchmark

BENCHMARK_MAIN();
