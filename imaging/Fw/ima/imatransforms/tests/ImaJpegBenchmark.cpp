// 24-megapixel JPEG files: writing at qualities 75 and 90, reading at
// each level, and a strip that lies above the rows already decoded. Exif
// JPEG files of the same size: the Exif sink writing with its thumbnail and
// an extended image, the Exif source's set-up and its reads at each scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImaColorSpaceFamily.h"
#include "ImaExifImageSink.h"
#include "ImaExifImageSource.h"
#include "ImaImageOutputCP.h"
#include "ImaJpegImageSink.h"
#include "ImaJpegImageSource.h"
#include "ImaJpegStreamImageSourceOp.h"
#include "ImaMemorySourceOperation.h"
#include "NIFExif.h"
#include "DroskPlatform.h"
#include "imaRenderToBuffer.h"

namespace ima_jpeg_benchmark {

// 6000 x 4000 pixels of three one-byte bands make 72,000,000 bytes of samples, the amount the sink
// benchmarks count for each iteration.
constexpr std::int32_t kWidth = 6000;
constexpr std::int32_t kHeight = 4000;
const char *const kPath = "ima_jpeg_benchmark.jpg";
const char *const kExifPath = "ima_exif_benchmark.jpg";

// A photograph-like image: smooth gradients with some texture.
struct Image {
  explicit Image(const ConstDroskSmartPtr<ImaColorSpace> &colours = ConstDroskSmartPtr<ImaColorSpace>())
      : samples(static_cast<std::size_t>(kWidth) * kHeight * 3) {
    // The sum can pass 255 and is then cut to its low byte. The bottom right sample of band 2 is
    // 149 + 133 + 80 + 6 = 368 and is stored as 112, so the gradients have a few sharp jumps
    // besides the texture, which adds 0 to 15.
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          samples[(static_cast<std::size_t>(y) * kWidth + x) * 3 + b] =
              static_cast<std::uint8_t>(x / 40 + y / 30 + b * 40 + ((x * 7 + y * 3) & 15));
    source = DroskSmartPtr<ImaMemorySourceOperation>(
        new ImaMemorySourceOperation(samples.data(), ImaDataType(ImaDataType::UnsignedChar), kWidth, kHeight, 3,
                                     PixelInterleaved, colours, false));
  }
  // Declared before source, so it is destroyed after it: the source was given a pointer into these
  // samples.
  std::vector<std::uint8_t> samples;
  DroskSmartPtr<ImaMemorySourceOperation> source;
};

// Image and sink are local and released on return, so the file is complete before a benchmark
// opens it. None of this is timed, because the callers run it ahead of their loops.
void writeFile(std::int32_t quality) {
  Image image;
  const DroskSmartPtr<ImaJpegImageSink> sink(
      new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), 0, kPath));
  sink->setQuality(quality);
  sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
}

void JpegSink(benchmark::State &state) {
  Image image;
  const DroskSmartPtr<ImaJpegImageSink> sink(
      new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), 0, kPath));
  sink->setQuality(static_cast<std::int32_t>(state.range(0)));
  // Image and sink are built once, outside the timing; each iteration renders the same sink again
  // over the same file.
  for (auto _ : state) sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  // The rate is counted in uncompressed samples, not in bytes of the file, so the two qualities
  // can be compared although their files differ in size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
  std::remove(kPath);
}
BENCHMARK(JpegSink)->Arg(75)->Arg(90)->ArgName("quality")->Unit(benchmark::kMillisecond)->UseRealTime();

void JpegSource(benchmark::State &state) {
  writeFile(90);
  const std::int32_t level = static_cast<std::int32_t>(state.range(0));
  // Halves the size level times, rounding up so that a partial last column or row would still
  // count. 6000 x 4000 divides exactly at all four levels: level 3 gives 6007 >> 3 = 750 by 4007
  // >> 3 = 500.
  const std::uint32_t width = (kWidth + (1u << level) - 1) >> level;
  const std::uint32_t height = (kHeight + (1u << level) - 1) >> level;
  for (auto _ : state) {
    // A fresh source each time: nothing cached from the last round.
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(std::string(kPath), true));
    // Opening and set-up are inside the loop, so their cost is part of each measured read.
    source->ensureSetUp();
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), width, height, 0, 0, 0,
                      DroskSmartPtr<ImaRenderContext>());
    benchmark::DoNotOptimize(result->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 3);
  std::remove(kPath);
}
BENCHMARK(JpegSource)->DenseRange(0, 3)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime();

// The last strip, then the first: the second request restarts the decoder.
void JpegStripAboveTheRowsRead(benchmark::State &state) {
  writeFile(90);
  const ImaSimpleDataOrg org(kWidth, 128, ImaDataType(ImaDataType::UnsignedChar), 3, PixelInterleaved);
  // The top of the last strip of 128 rows: 3999 / 128 = 31 in whole numbers, and 31 * 128 = 3968.
  // That strip is only 4000 - 3968 = 32 rows high.
  const std::int32_t lastTop = (kHeight - 1) / 128 * 128;
  const DroskSmartPtr<ImaRectBuffer> last(new ImaRectBuffer(org, 0, lastTop, kWidth, kHeight - lastTop));
  const DroskSmartPtr<ImaRectBuffer> first(new ImaRectBuffer(org, 0, 0, kWidth, 128));
  // Both buffers are allocated before the loop, so that the timing holds no memory allocation.
  last->allocate();
  first->allocate();
  ImaJpegStreamImageSourceOp kernel(drosk_platform::wideFromNarrow(kPath), true);
  for (auto _ : state) {
    // One kernel serves all iterations, so it has to be brought back to the bottom of the image
    // each round. That long read is kept out of the timing; what is measured is the request for
    // the top 128 rows that follows it.
    state.PauseTiming();
    kernel.genRect(*last, 0);
    state.ResumeTiming();
    kernel.genRect(*first, 0);
  }
  std::remove(kPath);
}
BENCHMARK(JpegStripAboveTheRowsRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The one place where the Exif settings are chosen, so that ExifSink times the writing of the same
// kind of file that the source benchmarks read.
DroskSmartPtr<ImaExifImageSink> sinkOf(Image &image) {
  const DroskSmartPtr<ImaExifImageSink> sink(new ImaExifImageSink(
      DroskSmartPtr<ImaTransform>(image.source.get()), drosk_platform::wideFromNarrow(kExifPath)));
  sink->setQuality(90);
  sink->setExtendedImageSize(640, 480);
  return sink;
}

// The Exif sink takes RGB or YCbCr input only.
ConstDroskSmartPtr<ImaColorSpace> rgb() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)); }

void ExifSink(benchmark::State &state) {
  Image image(rgb());
  const DroskSmartPtr<ImaExifImageSink> sink = sinkOf(image);
  for (auto _ : state) sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
  std::remove(kExifPath);
}
BENCHMARK(ExifSink)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sink is a temporary and is released at the end of the statement, before any source opens the
// file.
void writeExifFile() {
  Image image(rgb());
  sinkOf(image)->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
}

// Set-up is done before the source is returned, so every loop that calls this function measures it
// too. ExifSourceSetUp gives that share alone, to be set against the figures of ExifSource.
DroskSmartPtr<ImaExifImageSource> newExifSource() {
  const DroskSmartPtr<ImaExifImageSource> source(
      new ImaExifImageSource(drosk_platform::wideFromNarrow(kExifPath), 0, true));
  source->ensureSetUp();
  return source;
}

void ExifSourceSetUp(benchmark::State &state) {
  writeExifFile();
  for (auto _ : state) benchmark::DoNotOptimize(newExifSource()->isStatusGood());
  std::remove(kExifPath);
}
BENCHMARK(ExifSourceSetUp)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same file with 8 MB of FlashPix audio added by an update: the
// set-up walks every FlashPix segment.
void ExifSourceSetUpWithAudio(benchmark::State &state) {
  writeExifFile();
  NIFExifHandle handle;
  NIFImageInfo info;
  int opened = 0;
  std::vector<unsigned char> audio(8u << 20);
  // 8u << 20 is 8,388,608 bytes. As 31 is odd, the low byte of i * 31 runs through all 256 values
  // before it repeats.
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i * 31);
  int written = 0;
  // The calls depend on each other and run from left to right; the first one that does not return
  // 0 stops the chain. The benchmark is then skipped with an error, since timing a file without
  // the audio would give a misleading figure.
  if (NIFEXIF_OpenByFileName(kExifPath, &opened, &info, 1, &handle) != 0 ||
      NIFEXIF_WriteAudio(&handle, audio.data(), static_cast<int>(audio.size()), &written) != 0 ||
      NIFEXIF_Close(&handle, nullptr) != 0) {
    state.SkipWithError("the audio could not be added");
    return;
  }
  // The source is used for one status query and released in the same iteration, so each round
  // opens the file anew.
  for (auto _ : state) benchmark::DoNotOptimize(newExifSource()->isStatusGood());
  std::remove(kExifPath);
}
BENCHMARK(ExifSourceSetUpWithAudio)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ExifSource(benchmark::State &state) {
  writeExifFile();
  const std::int32_t level = static_cast<std::int32_t>(state.range(0));
  const std::uint32_t width = (kWidth + (1u << level) - 1) >> level;
  const std::uint32_t height = (kHeight + (1u << level) - 1) >> level;
  for (auto _ : state) {
    // A fresh source each time: nothing cached from the last round.
    const DroskSmartPtr<ImaExifImageSource> source = newExifSource();
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), width, height, 0, 0, 0,
                      DroskSmartPtr<ImaRenderContext>());
    benchmark::DoNotOptimize(result->data());
  }
  // The bytes are those of the scaled result: 750 * 500 * 3 = 1,125,000 for each iteration at
  // level 3, against 72,000,000 at level 0.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 3);
  std::remove(kExifPath);
}
BENCHMARK(ExifSource)->DenseRange(0, 3)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_jpeg_benchmark

BENCHMARK_MAIN();
