// Full reads of a 24-megapixel 16-bit RGB file in strips and in tiles,
// through the mapped view and through plain reads, and a plain strip write.
// Bytes per second are the image's sample bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TiffImage.h"
#include "TiffImageFile.h"
#include "temp_dir.h"

namespace tiff_benchmark {

const std::uint32_t kWidth = 6000;
const std::uint32_t kHeight = 4000;
// Three samples of two bytes each: 36,000 bytes a row and 144,000,000 for the whole image.
const std::uint32_t kRowBytes = kWidth * 3 * 2;
const std::uint32_t kRowsPerStrip = 16;
const std::uint32_t kTile = 256;

std::vector<unsigned char> &samples() {
  static std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> b(std::size_t{kRowBytes} * kHeight);
    // The multiplier alone would repeat every 256 bytes; the shifted term changes the pattern
    // every 2048 bytes.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 31 + (i >> 11));
    return b;
  }();
  return bytes;
}

// Sets what both layouts share. Each writer adds its own strip or tile tags before it asks for the
// image, because those tags decide the layout.
void describe(TiffDirectory &d) {
  d.setTag(TiffTagEntryT<unsigned int>(256, 4, 1, kWidth));
  d.setTag(TiffTagEntryT<unsigned int>(257, 4, 1, kHeight));
  d.setTag(TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {16, 16, 16}));
  d.setTag(TiffTagEntryT<unsigned short>(259, 3, 1, 1));
  d.setTag(TiffTagEntryT<unsigned short>(262, 3, 1, 2));
  d.setTag(TiffTagEntryT<unsigned short>(277, 3, 1, 3));
  d.setTag(TiffTagEntryT<unsigned short>(284, 3, 1, 1));
}

void writeStrips(const std::string &name) {
  TiffImageFile file;
  file.open(name, "w");
  TiffDirectory *d = file.createMainDirectory();
  describe(*d);
  d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, kRowsPerStrip));
  TiffImage *image = d->getImage();
  const unsigned char *data = samples().data();
  // 4000 rows make exactly 250 strips of 16, so the fixed strip size below needs no shorter last
  // strip.
  for (std::uint32_t strip = 0; strip * kRowsPerStrip < kHeight; ++strip)
    image->writeEncodedStrip(strip, data + std::size_t{strip} * kRowsPerStrip * kRowBytes, kRowsPerStrip * kRowBytes);
  image->flush();
  file.close();
}

void writeTiles(const std::string &name) {
  TiffImageFile file;
  file.open(name, "w");
  TiffDirectory *d = file.createMainDirectory();
  describe(*d);
  d->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, kTile));
  d->setTag(TiffTagEntryT<unsigned int>(323, 4, 1, kTile));
  TiffImage *image = d->getImage();
  // One buffer serves all tiles. Where a tile reaches past the image, the bytes outside it keep
  // whatever an earlier tile left there, which does not matter to the timing.
  std::vector<unsigned char> tile(image->tileSize());
  const std::size_t tileRow = std::size_t{kTile} * 6;
  for (std::uint32_t y = 0; y < kHeight; y += kTile)
    for (std::uint32_t x = 0; x < kWidth; x += kTile) {
      for (std::uint32_t r = 0; r < kTile; ++r) {
        // The last tile column starts at 5888 and has only 112 image columns; copying 256 would
        // run into the next row.
        const std::uint32_t columns = std::min(kTile, kWidth - x);
        // The last tile row starts at 3840, so only its first 160 rows exist in the image.
        if (y + r < kHeight)
          std::memcpy(&tile[r * tileRow], &samples()[std::size_t{y + r} * kRowBytes + x * 6], columns * 6);
      }
      image->writeEncodedTile(image->computeTile(x, y, 0, 0), tile.data(), static_cast<std::uint32_t>(tile.size()));
    }
  image->flush();
  file.close();
}

// The folder lives until the process ends, so the files in it can be shared by several benchmarks.
korvel::testing::TempDir &folder() {
  static korvel::testing::TempDir dir;
  return dir;
}

// Written on the first call and reused after that. The readers call this before their timed loop,
// so the writing is not measured.
const std::string &stripFile() {
  static const std::string name = [] {
    const std::string n = (folder() / "strips.tif").string();
    writeStrips(n);
    return n;
  }();
  return name;
}

const std::string &tileFile() {
  static const std::string name = [] {
    const std::string n = (folder() / "tiles.tif").string();
    writeTiles(n);
    return n;
  }();
  return name;
}

void readAll(benchmark::State &state, const std::string &name, const char *mode) {
  // 4 MiB holds the largest unit read here: a strip is 576,000 bytes and a tile 393,216.
  std::vector<unsigned char> buffer(4 << 20);
  // Opening and closing are inside the loop, so the time includes reading the header and
  // directories and setting up any mapping.
  for (auto _ : state) {
    TiffImageFile file;
    file.open(name, mode);
    TiffImage *image = file.getDirectory(0)->getImage();
    std::uint64_t bytes = 0;
    for (std::uint32_t unit = 0; unit < image->units(); ++unit)
      bytes += image->isTiled() ? image->readEncodedTile(unit, buffer.data(), 0)
                                : image->readEncodedStrip(unit, buffer.data(), 0);
    // Keeps the compiler from dropping the sum as unused.
    benchmark::DoNotOptimize(bytes);
    file.close();
  }
  // Tile padding is left out: the 384 tiles hold 150,994,944 bytes, but 144,000,000 are counted,
  // so strips and tiles compare on the same image.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * samples().size());
}

void BM_ReadStripsMapped(benchmark::State &state) { readAll(state, stripFile(), "r"); }
void BM_ReadStripsPlain(benchmark::State &state) { readAll(state, stripFile(), "rm"); }
void BM_ReadTilesMapped(benchmark::State &state) { readAll(state, tileFile(), "r"); }
void BM_ReadTilesPlain(benchmark::State &state) { readAll(state, tileFile(), "rm"); }

void BM_WriteStripsPlain(benchmark::State &state) {
  const std::string name = (folder() / "written.tif").string();
  for (auto _ : state) writeStrips(name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * samples().size());
}

// Wall-clock time is used because waiting for the disk does not show up as CPU time.
BENCHMARK(BM_ReadStripsMapped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadStripsPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTilesMapped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTilesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteStripsPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tiff_benchmark

BENCHMARK_MAIN();
