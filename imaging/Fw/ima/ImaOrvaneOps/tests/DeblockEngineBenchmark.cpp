// The JPEG deblocking engine on one core: a whole run (conversion, the
// three stages, conversion back) over an 8-megapixel (3264 x 2448) and a
// 24-megapixel (6000 x 4000) picture compressed by libjpeg-turbo at
// quality 30, for each chroma mode. Run by hand.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "deblock.h"

namespace deblock_engine_benchmark {

using Bytes = std::vector<std::uint8_t>;

// Smooth colour ramps, a few hard-edged discs and a little grain, through
// the JPEG codec: the block grid a camera or scanner JPEG shows.
Bytes blockyPicture(std::int32_t width, std::int32_t height) {
  Bytes rgb(static_cast<std::size_t>(3) * width * height);
  std::mt19937 random(11);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t *p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
      const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      const bool disc = std::fmod(u * 5, 1.0) < 0.3 && std::fmod(v * 4, 1.0) < 0.35;
      const std::int32_t grain = static_cast<std::int32_t>(random() % 5) - 2;
      p[0] = static_cast<std::uint8_t>((disc ? 210 : 40 + 150 * u) + grain);
      p[1] = static_cast<std::uint8_t>((disc ? 70 : 60 + 120 * v) + grain);
      p[2] = static_cast<std::uint8_t>((disc ? 50 : 180 - 100 * (u + v) / 2) + grain);
    }
  tjhandle compressor = tjInitCompress();
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(compressor, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 30, 0);
  tjDestroy(compressor);
  tjhandle decompressor = tjInitDecompress();
  tjDecompress2(decompressor, jpeg, size, rgb.data(), width, 0, height, TJPF_RGB, 0);
  tjDestroy(decompressor);
  tjFree(jpeg);
  return rgb;
}

const Bytes &pictureOf(std::int32_t width, std::int32_t height) {
  static std::map<std::pair<std::int32_t, std::int32_t>, Bytes> made;
  Bytes &picture = made[{width, height}];
  if (picture.empty()) picture = blockyPicture(width, height);
  return picture;
}

void deblock(benchmark::State &state) {
  const auto width = static_cast<std::int32_t>(state.range(0)), height = static_cast<std::int32_t>(state.range(1));
  const auto mode = static_cast<std::uint8_t>(state.range(2));
  const Bytes &picture = pictureOf(width, height);
  Bytes work(picture.size());
  for (auto _ : state) {
    std::memcpy(work.data(), picture.data(), picture.size());
    DeblockContext context;
    std::memset(&context, 0, sizeof context);
    context.chromaMode = mode;
    deblockInit(&context);
    const bool ok = deblockReorg(work.data(), width, height, &context) == 0 && deblockImage(&context) == 0 &&
                    deblockUnReorg(work.data(), &context) == 0;
    deblockRelease(&context);
    if (!ok) state.SkipWithError("the engine failed");
    benchmark::DoNotOptimize(work.data());
  }
  state.counters["MP"] = width * static_cast<double>(height) / 1e6;
}

BENCHMARK(deblock)
    ->ArgNames({"width", "height", "mode"})
    ->ArgsProduct({{3264}, {2448}, {0, 1, 2, 3, 4}})
    ->ArgsProduct({{6000}, {4000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace deblock_engine_benchmark

BENCHMARK_MAIN();
