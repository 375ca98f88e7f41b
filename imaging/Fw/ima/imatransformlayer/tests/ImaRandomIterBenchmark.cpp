// Reads through the random-access reader: a scan in image order (one tile
// fetch per tile row crossing), scattered reads (a fetch on most reads),
// and the emulated entry beside its host twin; run by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Ima2DImage.h"
#include "ImaGuestSession.h"
#include "ImaPairCopyOp.h"
#include "ImaRandomConstIter.h"
#include "KorvelIMAuEntries.h"

namespace ima_random_iter_benchmark {

using ima_guest_testing::ImaGuestSession;

// A 1024 x 1024 one-band image in 256 x 256 tiles, every tile computed and
// cached once before the timing.
DroskSmartPtr<Ima2DImage> cachedImage(std::vector<std::uint8_t> &source) {
  source.assign(1024 * 1024, 0);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7);
  ImaPairCopyOp::Options options;
  options.tileWidth = 256;
  options.tileHeight = 256;
  const DroskSmartPtr<ImaRectBuffer> input(new ImaRectBuffer(1024, 1024, 1, PixelInterleaved,
                                                             ImaDataType(ImaDataType::UnsignedChar), source.data(),
                                                             false));
  DroskSmartPtr<Ima2DImage> image(new Ima2DImage(DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(input, options)), nullptr));
  image->setCaching(true);
  for (std::int32_t row = 0; row < image->rows(); ++row)
    for (std::int32_t column = 0; column < image->columns(); ++column) image->getTile(column, row);
  return image;
}

void ScanInImageOrder(benchmark::State &state) {
  std::vector<std::uint8_t> source;
  const DroskSmartPtr<Ima2DImage> image = cachedImage(source);
  ImaRandomConstIter<std::uint8_t> reader(image);
  for (auto _ : state) {
    unsigned sum = 0;
    for (std::int32_t y = 0; y < 1024; ++y)
      for (std::int32_t x = 0; x < 1024; ++x) sum += *reader(x, y, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(ScanInImageOrder);

void ScatteredReads(benchmark::State &state) {
  std::vector<std::uint8_t> source;
  const DroskSmartPtr<Ima2DImage> image = cachedImage(source);
  ImaRandomConstIter<std::uint8_t> reader(image);
  std::vector<std::int32_t> points(2 * 65536);
  std::srand(5);
  for (std::int32_t &p : points) p = std::rand() % 1024;
  for (auto _ : state) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < points.size(); i += 2) sum += *reader(points[i], points[i + 1], 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(ScatteredReads);

// The entry: a 140 x 130 three-band image in 128-pixel tiles, cached, and
// 300 scattered reads.
struct EntryInput {
  EntryInput() {
    source.assign(140 * 130 * 3, 9);
    std::srand(3);
    for (int i = 0; i < 300; ++i) points.insert(points.end(), {std::rand() % 140, std::rand() % 130, i % 3});
  }
  std::vector<std::int32_t> geometry = {140, 130, 3, 128, 128, -10, -3, 0, 300};
  std::vector<std::uint8_t> source;
  std::vector<std::int32_t> points;
};

void EntryHost(benchmark::State &state) {
  EntryInput in;
  std::vector<std::uint8_t> out(300);
  std::vector<std::int32_t> tiles(600);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ImaRandomIterReads(in.geometry.data(), in.source.data(), in.points.data(), out.data(), tiles.data()));
}
BENCHMARK(EntryHost);

void EntryEmulated(benchmark::State &state) {
  EntryInput in;
  ImaGuestSession guest;
  const std::uint32_t geometry = guest.put(in.geometry.data(), in.geometry.size() * 4);
  const std::uint32_t source = guest.put(in.source.data(), in.source.size());
  const std::uint32_t points = guest.put(in.points.data(), in.points.size() * 4);
  const std::uint32_t out = guest.reserve(300), tiles = guest.reserve(2400);
  // The first call makes the process-wide objects (the empty tile, the
  // tile settings); they stay below the mark.
  guest.call("ImaRandomIterReads", {geometry, source, points, out, tiles});
  const std::uint32_t mark = guest.session().heap_top;
  for (auto _ : state) {
    // The bump heap never reuses blocks: start every round from the same mark.
    benchmark::DoNotOptimize(guest.call("ImaRandomIterReads", {geometry, source, points, out, tiles}));
    guest.session().heap_top = mark;
  }
}
BENCHMARK(EntryEmulated);

}  // namespace ima_random_iter_benchmark

BENCHMARK_MAIN();
