/*
 * Encodes rendered film strips as DNG bytes and writes them to disk. The three encoders, cfa_dng,
 * linear_dng and mono_dng, render a strip row by row, turn light into sensor values, shift each
 * value to the black its photosite is tagged with, and hand the samples and a tag directory to
 * assemble. That function cuts the samples into strips or tiles, packs or compresses them, and
 * lays out head, raw pieces and side data in that order. add_levels writes the level options as
 * tags while black_above works out the same options as numbers, so a change to how one reads them
 * must be made in the other. write_roll makes the strips and passes them to write_strips, which
 * encodes and saves one file for each.
 */
#include "dng.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "lossless_jpeg.h"
#include "tiff_builder.h"

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

// Unscoped, so that the names convert to plain tag numbers without a cast. preview_bytes writes
// the few further tags it needs as bare numbers.
enum : std::uint16_t {
  kNewSubFileType = 254,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kMake = 271,
  kModel = 272,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kPlanarConfiguration = 284,
  kSoftware = 305,
  kTileWidth = 322,
  kTileLength = 323,
  kCfaRepeatPatternDim = 33421,
  kCfaPattern = 33422,
  kDngVersion = 50706,
  kDngBackwardVersion = 50707,
  kUniqueCameraModel = 50708,
  kCfaPlaneColor = 50710,
  kCfaLayout = 50711,
  kBlackLevelRepeatDim = 50713,
  kBlackLevel = 50714,
  kBlackLevelDeltaH = 50715,
  kBlackLevelDeltaV = 50716,
  kWhiteLevel = 50717,
  kDefaultScale = 50718,
  kColorMatrix1 = 50721,
  kAsShotNeutral = 50728,
  kCalibrationIlluminant1 = 50778,
  kActiveArea = 50829,
  kMaskedAreas = 50830,
};

constexpr std::uint16_t kPhotometricCfa = 32803;
constexpr std::uint16_t kPhotometricLinearRaw = 34892;
// 34892 is also the linear raw photometric value above; the two belong to different tags and must
// not be merged into one constant.
constexpr std::uint16_t kCompressionLosslessJpeg = 7, kCompressionLossyJpeg = 34892;

// The level tags as the options give them.
void add_levels(TiffBuilder &t, std::uint16_t samples, const DngOptions &options) {
  // When false, a tag is left out only if its values equal the format's default, so a reader must
  // supply the same value itself.
  const bool defaults = options.default_levels_written;
  const auto any_but = [](const std::vector<std::uint32_t> &values, std::uint32_t v) {
    return std::any_of(values.begin(), values.end(), [&](std::uint32_t x) { return x != v; });
  };
  if (!options.black_repeat.empty() && (defaults || options.black_repeat != std::vector<std::uint16_t>{1, 1}))
    t.add_shorts(kBlackLevelRepeatDim, options.black_repeat);
  // Without explicit levels, `black` is repeated once per sample: three samples and a black of 256
  // give {256, 256, 256}.
  const std::vector<std::uint32_t> blacks =
      options.black_levels.empty() ? std::vector<std::uint32_t>(samples, options.black) : options.black_levels;
  // Rational blacks are written even when they are zero and defaults are to be left out. Too few
  // denominators are reused in turn, and black_above repeats them in the same way.
  if (!options.black_denominators.empty()) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rationals;
    for (std::size_t i = 0; i < blacks.size(); ++i)
      rationals.push_back({blacks[i], options.black_denominators[i % options.black_denominators.size()]});
    t.add_rationals(kBlackLevel, rationals);
  } else if (defaults || any_but(blacks, 0)) {
    t.add_longs(kBlackLevel, blacks);
  }
  if (!options.black_delta_h.empty()) t.add_srationals(kBlackLevelDeltaH, options.black_delta_h);
  if (!options.black_delta_v.empty()) t.add_srationals(kBlackLevelDeltaV, options.black_delta_v);
  const std::vector<std::uint32_t> whites =
      options.white_levels.empty() ? std::vector<std::uint32_t>(samples, options.white) : options.white_levels;
  // The default white follows the bit depth: at 14 bits it is 16383, so a white of 16383 is left
  // out there but written at 16 bits.
  if (defaults || any_but(whites, (1u << options.bits) - 1)) t.add_longs(kWhiteLevel, whites);
  if (!options.masked_areas.empty()) t.add_longs(kMaskedAreas, options.masked_areas);
}

// The black the options' level tags lay out at each row, column and sample
// of the active area, less `black` (which the samples are first written
// over); nothing where they lay out no black for every photosite.
struct BlackAbove {
  // `cells` runs by row, then column, then sample; `across` holds one value per active column and
  // `down` one per active row.
  std::uint32_t rows = 1, columns = 1, samples = 1;
  std::vector<double> cells, across, down;  // no deltas where empty
  // Stays false on each early return of black_above, which may leave `cells` half filled; raised
  // therefore tests it before it touches the vectors.
  bool laid_out = false;

  // `value` (written over `black`) over the black of its photosite.
  std::uint16_t raised(std::uint16_t value, std::uint32_t r, std::uint32_t c, std::uint32_t s) const {
    if (!laid_out) return value;
    // The repeat is tiled from the active area's corner. With a 2 x 2 repeat and one sample, row 3
    // and column 2 give cell (1 * 2 + 0) * 1 = 2.
    double v = cells[(r % rows * columns + c % columns) * samples + s];
    if (!across.empty()) v += across[c];
    if (!down.empty()) v += down[r];
    // The cell and both deltas are summed before the one rounding, so fractions add up: 0.25 and
    // 0.5 make 0.75, which lifts a value of 300 to 301. The sum is negative where the tagged black
    // lies below `black`, hence the clamp at zero as well as at 65535.
    return static_cast<std::uint16_t>(std::clamp<long>(value + std::lround(v), 0, 65535));
  }
};

BlackAbove black_above(const DngOptions &options, std::uint32_t samples, std::uint32_t width, std::uint32_t height) {
  BlackAbove out;
  out.samples = samples;
  // An empty repeat counts as one cell, matching the 1 x 1 that `rows` and `columns` start with; a
  // list of another length than two describes no layout.
  if (options.black_repeat.size() == 2) {
    out.rows = options.black_repeat[0];
    out.columns = options.black_repeat[1];
  } else if (!options.black_repeat.empty()) {
    return out;
  }
  const std::vector<std::uint32_t> blacks =
      options.black_levels.empty() ? std::vector<std::uint32_t>(samples, options.black) : options.black_levels;
  // Each sample's value of each cell, or one value a cell for all samples.
  const std::size_t cells = std::size_t{out.rows} * out.columns;
  // A 2 x 2 repeat of three samples needs 12 values, or 4 shared by the samples. A repeat with a
  // zero side ends here too, so raised never takes a remainder by zero.
  if (cells == 0 || (blacks.size() != cells * samples && blacks.size() != cells)) return out;
  const std::vector<std::uint32_t> &denominators = options.black_denominators;
  for (std::size_t i = 0; i < cells * samples; ++i) {
    // With one value per cell, three samples in a row share it: i of 0, 1 and 2 all give k = 0,
    // and i of 3 gives k = 1.
    const std::size_t k = blacks.size() == cells ? i / samples : i;
    const std::uint32_t d = denominators.empty() ? 1 : denominators[k % denominators.size()];
    if (d == 0) return out;
    // Kept as the distance from `black`, because sensor_value has already added `black` to the
    // sample. A level of 1025 over 4 is 256.25, which leaves 0.25 above a black of 256.
    out.cells.push_back(static_cast<double>(blacks[k]) / d - options.black);
  }
  // An empty list succeeds and leaves its target empty, which raised takes as no delta. A list of
  // the wrong length or with a zero denominator fails, and then no sample is shifted at all.
  const auto deltas = [](const std::vector<std::pair<std::int32_t, std::int32_t>> &from, std::uint32_t count,
                         std::vector<double> &to) {
    if (from.empty()) return true;
    if (from.size() != count) return false;
    for (const auto &[n, d] : from) {
      if (d == 0) return false;
      to.push_back(static_cast<double>(n) / d);
    }
    return true;
  };
  out.laid_out = deltas(options.black_delta_h, width, out.across) && deltas(options.black_delta_v, height, out.down);
  return out;
}

// Holds the tags shared by the three kinds of raw. The sizes are those of the stored picture,
// masked border included; where the samples lie is settled later, in assemble.
TiffBuilder dng_directory(std::uint32_t raw_width, std::uint32_t raw_height, std::uint16_t samples,
                          std::uint16_t photometric, const DngOptions &options) {
  TiffBuilder t;
  t.add_longs(kNewSubFileType, {0});
  t.add_longs(kImageWidth, {raw_width});
  t.add_longs(kImageLength, {raw_height});
  // TIFF wants one bit depth per sample, so three samples at 16 bits give {16, 16, 16}.
  t.add_shorts(kBitsPerSample, std::vector<std::uint16_t>(samples, options.bits));
  t.add_shorts(kCompression, {options.compression});
  t.add_shorts(kPhotometric, {photometric});
  t.add_ascii(kMake, "Korvel");
  t.add_ascii(kModel, options.model);
  t.add_shorts(kOrientation, {1});
  t.add_shorts(kSamplesPerPixel, {samples});
  if (options.tile_width != 0) {
    t.add_longs(kTileWidth, {options.tile_width});
    t.add_longs(kTileLength, {options.tile_length});
  } else {
    // A strip height above the picture's is written as given, while assemble cuts it to the
    // picture's height; both describe a single strip.
    t.add_longs(kRowsPerStrip, {options.rows_per_strip != 0 ? options.rows_per_strip : raw_height});
  }
  t.add_shorts(kPlanarConfiguration, {1});
  t.add_ascii(kSoftware, "korvel synthetic roll");
  t.add_bytes(kDngVersion, {1, 4, 0, 0});
  t.add_bytes(kDngBackwardVersion, {1, 1, 0, 0});
  t.add_ascii(kUniqueCameraModel, "Korvel " + options.model);
  add_levels(t, samples, options);
  // The horizontal scale comes first: an aspect of 2 writes 2/1 and 1/1.
  if (options.pixel_aspect != 1) t.add_rationals(kDefaultScale, {{options.pixel_aspect, 1}, {1, 1}});
  // Only the one-sample linear raw goes without colour tags, having no colours to convert. The
  // others get an identity matrix and an equal neutral.
  if (samples != 1 || photometric == kPhotometricCfa) {
    t.add_srationals(kColorMatrix1, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}});
    t.add_rationals(kAsShotNeutral, {{1, 1}, {1, 1}, {1, 1}});
    t.add_shorts(kCalibrationIlluminant1, {21});
  }
  return t;
}

// The bytes of a row of `count` samples: 16-bit samples little-endian, fewer
// bits packed from the most significant bit on, the row ending on a byte.
std::size_t row_bytes(std::size_t count, unsigned bits) { return bits == 16 ? count * 2 : (count * bits + 7) / 8; }

// `out` must have room for row_bytes of the same count and depth. At 12 bits, the values 0xABC and
// 0xDEF become the bytes AB CD EF.
void put_row(std::uint8_t *out, const std::vector<std::uint16_t> &values, unsigned bits) {
  if (bits == 16) {
    for (std::uint16_t v : values) {
      *out++ = static_cast<std::uint8_t>(v);
      *out++ = static_cast<std::uint8_t>(v >> 8);
    }
    return;
  }
  // `buffer` is never cleared, as old bits are shifted out of the top or dropped by the cast to a
  // byte. At most 7 bits are held over between values, so below 16 bits per sample the live bits
  // fit easily in 32.
  std::uint32_t buffer = 0;
  unsigned held = 0;
  for (std::uint16_t v : values) {
    buffer = (buffer << bits) | (v & ((1u << bits) - 1));
    for (held += bits; held >= 8; held -= 8) *out++ = static_cast<std::uint8_t>(buffer >> (held - 8));
  }
  // Moves the leftover bits to the top of the last byte and fills it with zeros: a lone 12-bit
  // 0xABC ends as AB C0.
  if (held > 0) *out = static_cast<std::uint8_t>(buffer << (8 - held));
}

}  // namespace

std::vector<std::uint8_t> lossy_jpeg(const std::vector<std::uint16_t> &samples, std::uint32_t columns,
                                     std::uint32_t rows) {
  // Each sample keeps only its low 8 bits, so the caller must pass values of 255 or less.
  std::vector<unsigned char> pixels(samples.begin(), samples.end());
  tjhandle handle = tjInitCompress();
  // A null pointer and a size of zero let TurboJPEG allocate the output itself, which is why it is
  // released with tjFree.
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  const int failed = tjCompress2(handle, pixels.data(), static_cast<int>(columns), 0, static_cast<int>(rows), TJPF_RGB,
                                 &jpeg, &size, TJSAMP_444, 100, 0);
  std::vector<std::uint8_t> out;
  // The bytes are copied out first, so that the library's buffer and handle are released before
  // the throw on failure as well.
  if (failed == 0) out.assign(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  if (failed != 0) throw std::runtime_error("lossy_jpeg: the samples do not compress");
  return out;
}

namespace {

// Overwrites bytes in place, lowest first; `out` must already reach to at + size.
void put_le(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The preview's directory, to lie at `at`, and its samples after it.
std::vector<std::uint8_t> preview_bytes(DngOptions::Preview preview, std::uint32_t at) {
  // TIFF tile sides are multiples of 16, so this size lets the same picture fill one whole tile.
  constexpr std::uint32_t kSide = 16;
  std::vector<std::uint8_t> samples(kSide * kSide, 128);
  if (preview == DngOptions::Preview::jpeg)
    samples = lossy_jpeg(std::vector<std::uint16_t>(kSide * kSide * 3, 128), kSide, kSide);
  const bool jpeg = preview == DngOptions::Preview::jpeg, tile = preview == DngOptions::Preview::tile;
  // One directory entry with a single value, small enough to sit inside the entry. Type 3 is a
  // 16-bit SHORT and type 4 a 32-bit LONG.
  struct Field {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  const auto size = static_cast<std::uint32_t>(samples.size());
  std::vector<Field> fields = {{kNewSubFileType, 4, 1}, {kImageWidth, 4, kSide}, {kImageLength, 4, kSide},
                               {kBitsPerSample, 3, 8},  {kCompression, 3, jpeg ? 6u : 1u},
                               {kPhotometric, 3, 1},    {kSamplesPerPixel, 3, jpeg ? 3u : 1u}};
  // The samples' offset (0 here) set once the directory's size is known.
  if (jpeg) fields.insert(fields.end(), {{513, 4, 0}, {514, 4, size}});
  else if (tile)
    fields.insert(fields.end(), {{kTileWidth, 4, kSide}, {kTileLength, 4, kSide}, {324, 4, 0}, {325, 4, size}});
  else fields.insert(fields.end(), {{kRowsPerStrip, 4, kSide}, {273, 4, 0}, {279, 4, size}});
  // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next. The strip
  // form has 10 entries, so it takes 126 bytes, and at offset 1000 its samples start at 1126.
  const auto samples_at = static_cast<std::uint32_t>(at + 2 + 12 * fields.size() + 4);
  for (Field &f : fields)
    if (f.tag == 513 || f.tag == 324 || f.tag == 273) f.value = samples_at;
  // TIFF requires entries in ascending tag order, and the fields above are grouped by purpose
  // instead.
  std::sort(fields.begin(), fields.end(), [](const Field &a, const Field &b) { return a.tag < b.tag; });
  // Zero filled, so the link in the last four bytes stays 0 and ends the chain of directories.
  std::vector<std::uint8_t> out(2 + 12 * fields.size() + 4, 0);
  put_le(out, 0, static_cast<std::uint32_t>(fields.size()), 2);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    put_le(out, 2 + 12 * i, fields[i].tag, 2);
    put_le(out, 2 + 12 * i + 2, fields[i].type, 2);
    put_le(out, 2 + 12 * i + 4, 1, 4);
    // A SHORT fills the first two of the four value bytes; the other two keep their zeros.
    put_le(out, 2 + 12 * i + 8, fields[i].value, fields[i].type == 3 ? 2 : 4);
  }
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// The data beside the raw image (see DngOptions) placed from `end` on: its
// entries added to `directory`, its bytes returned.
std::vector<std::uint8_t> beside_raw(TiffBuilder &directory, std::uint64_t end, const DngOptions &options) {
  std::vector<std::uint8_t> out;
  // Gives the next file offset, adding a zero byte first if it would be odd, since TIFF places
  // values and directories on even offsets. With `end` at 101 and nothing written yet, it pads one
  // byte and returns 102.
  const auto next = [&] {
    if ((end + out.size()) % 2) out.push_back(0);
    return static_cast<std::uint32_t>(end + out.size());
  };
  for (const auto &[tag, bytes] : options.side_values) {
    directory.add_placed(tag, TiffType::undefined, bytes, next());
    // Must follow the call of next, which may have grown `out` by its padding byte; the value's
    // zeros begin exactly at the offset just handed out.
    out.resize(out.size() + bytes, 0);
  }
  // Ends the chain at the raw directory unless a preview follows.
  directory.set_next_directory(0);
  if (options.preview != DngOptions::Preview::none) {
    // Taken once and used for both the link and the preview, whose own sample offset is counted
    // from it.
    const std::uint32_t at = next();
    directory.set_next_directory(at);
    const std::vector<std::uint8_t> preview = preview_bytes(options.preview, at);
    out.insert(out.end(), preview.begin(), preview.end());
  }
  return out;
}

// The directory and the samples (`width` × `height` pixels of `channels`
// samples each) in one strip or, with a tile size, tile by tile, the tiles
// past the image's right and bottom edges padded with zeros; each piece
// compressed as the options say.
std::vector<std::uint8_t> assemble(TiffBuilder directory, const std::vector<std::uint16_t> &samples,
                                   std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                   const DngOptions &options) {
  // The tile width alone chooses tiles, so the tile length must then be nonzero too, as `down` is
  // divided by it.
  const bool tiled = options.tile_width != 0;
  const std::uint32_t piece_width = tiled ? options.tile_width : width;
  const std::uint32_t piece_length = tiled                          ? options.tile_length
                                     : options.rows_per_strip != 0 ? std::min(options.rows_per_strip, height)
                                                                   : height;
  // Rounded up, so that a partial piece counts: a width of 100 in tiles of 64 needs 2 across.
  const std::uint32_t across = (width + piece_width - 1) / piece_width;
  const std::uint32_t down = (height + piece_length - 1) / piece_length;
  const std::size_t row = row_bytes(std::size_t{piece_width} * channels, options.bits);
  std::vector<std::vector<std::uint8_t>> pieces;
  // Shared by all pieces; the loops below set every element each time, so nothing of the previous
  // piece remains.
  std::vector<std::uint16_t> values(std::size_t{piece_width} * channels * piece_length);
  for (std::uint32_t py = 0; py < down; ++py)
    for (std::uint32_t px = 0; px < across; ++px) {
      for (std::uint32_t y = 0; y < piece_length; ++y)
        for (std::uint32_t x = 0; x < piece_width; ++x)
          for (std::uint32_t c = 0; c < channels; ++c) {
            // The position in the whole picture. In the second 64-wide tile of a 100-wide picture,
            // x of 36 gives ix of 100, the first column to be filled with zeros instead of read
            // from `samples`.
            const std::uint32_t ix = px * piece_width + x, iy = py * piece_length + y;
            values[(std::size_t{y} * piece_width + x) * channels + c] =
                ix < width && iy < height ? samples[(std::size_t{iy} * width + ix) * channels + c] : 0;
          }
      if (options.compression == kCompressionLosslessJpeg) {
        pieces.push_back(lossless_jpeg(values, piece_width, piece_length, channels, options.bits));
      } else if (options.compression == kCompressionLossyJpeg) {
        // No channel count is passed, because lossy_jpeg reads three samples per pixel; this
        // branch needs `channels` to be 3.
        pieces.push_back(lossy_jpeg(values, piece_width, piece_length));
      } else {
        // Any other compression value also stores plain packed rows. Each row starts on a byte of
        // its own, at a multiple of `row`.
        std::vector<std::uint8_t> &piece = pieces.emplace_back(row * piece_length, 0);
        std::vector<std::uint16_t> line(std::size_t{piece_width} * channels);
        for (std::uint32_t y = 0; y < piece_length; ++y) {
          std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(y * line.size()), line.size(), line.begin());
          put_row(piece.data() + y * row, line, options.bits);
        }
      }
    }
  // Same order as `pieces`, left to right and then down, which must also be the order in which
  // they are appended below.
  std::vector<std::uint64_t> sizes;
  std::uint64_t samples_size = 0;
  for (const auto &piece : pieces) sizes.push_back(piece.size()), samples_size += piece.size();
  // The data beside the raw image placed once, for the size of the head,
  // then again after the head as it is with them.
  beside_raw(directory, 0, options);
  // The argument is worked out before beside_raw runs, so the head is measured with the entries of
  // the first pass in it. With a head of 400 bytes and pieces of 1000, the side data is placed
  // from 1400 on.
  const std::vector<std::uint8_t> beside = beside_raw(directory, directory.head_pieces(tiled, sizes).size() + samples_size, options);
  // Built only now, because the call above has just set the final offsets in the directory.
  std::vector<std::uint8_t> bytes = directory.head_pieces(tiled, sizes);
  for (const auto &piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  bytes.insert(bytes.end(), beside.begin(), beside.end());
  return bytes;
}

}  // namespace

// There are 36 cells, so cfa_rows and cfa_columns must both be set to 6 along with them; cfa_dng
// rejects them with the default 2 x 2 repeat.
std::vector<std::uint8_t> xtrans_cells() {
  return {1, 2, 1, 1, 0, 1, 0, 1, 0, 2, 1, 2, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 1, 2, 1, 2, 0, 1, 0, 1, 0, 1, 1, 2, 1};
}

// Linear from `black` to `white`: with the defaults, a light of 0.5 gives 256 + 16127 * 0.5 =
// 8319.5, rounded to 8320. Light above 1 goes past `white` and is held only at 65535.
std::uint16_t sensor_value(const DngOptions &options, float light) {
  double v = options.black + static_cast<double>(options.white - options.black) * light;
  return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 65535.0)));
}

std::vector<std::uint8_t> cfa_dng(const FilmStrip &strip, const DngOptions &options) {
  const std::uint32_t rows = options.cfa_rows, columns = options.cfa_columns;
  const std::vector<std::uint8_t> &cells = options.cfa_cells;
  // A zero side would make the remainders below divide by zero, and a colour above 2 would pick a
  // float beyond its own pixel's three.
  if (rows == 0 || columns == 0 || cells.size() != std::size_t{rows} * columns ||
      std::any_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c > 2; }))
    throw std::invalid_argument("cfa_dng: a pattern of " + std::to_string(cells.size()) + " cells for a repeat of " +
                                std::to_string(rows) + " x " + std::to_string(columns) + ", or a colour past blue");
  const std::uint32_t raw_w = strip.width + options.margin_left, raw_h = strip.height + options.margin_top;
  // Starts at `black`, so the masked border, which the loop never writes, reads as no light.
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(raw_w) * raw_h, options.black);
  std::vector<float> row(strip.width * 3);
  // Takes the strip's size, not the raw size, because the deltas cover the active area alone.
  const BlackAbove black = black_above(options, 1, strip.width, strip.height);
  for (std::uint32_t y = 0; y < strip.height; ++y) {
    render_row(strip, y, row.data());
    const std::uint32_t ry = y + options.margin_top;
    for (std::uint32_t x = 0; x < strip.width; ++x) {
      // The pattern's first cell is the active area's first photosite.
      const int colour = cells[std::size_t{y % rows} * columns + x % columns];
      // The margins move only the place of storage; the black is looked up by the strip's own row
      // and column. With margins of 4 rows and 8 columns, the first pixel lands at 4 * raw_w + 8.
      samples[static_cast<std::size_t>(ry) * raw_w + x + options.margin_left] =
          black.raised(sensor_value(options, row[3 * x + colour]), y, x, 0);
    }
  }
  TiffBuilder t = dng_directory(raw_w, raw_h, 1, kPhotometricCfa, options);
  t.add_shorts(kCfaRepeatPatternDim, {options.cfa_rows, options.cfa_columns});
  t.add_bytes(kCfaPattern, cells);
  t.add_bytes(kCfaPlaneColor, {0, 1, 2});
  t.add_shorts(kCfaLayout, {1});
  // Top, left, bottom, right. The border lies only above and to the left, so the raw size itself
  // is the bottom right corner.
  if (options.margin_top || options.margin_left)
    t.add_longs(kActiveArea, {options.margin_top, options.margin_left, raw_h, raw_w});
  return assemble(t, samples, raw_w, raw_h, 1, options);
}

// The margin and mosaic options have no effect here; the strip fills the whole picture.
std::vector<std::uint8_t> linear_dng(const FilmStrip &strip, const DngOptions &options) {
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(strip.width) * strip.height * 3);
  std::vector<float> row(strip.width * 3);
  const BlackAbove black = black_above(options, 3, strip.width, strip.height);
  for (std::uint32_t y = 0; y < strip.height; ++y) {
    render_row(strip, y, row.data());
    // `i` runs over samples, so i / 3 is the column and i % 3 the colour: i of 7 is green in
    // column 2.
    for (std::uint32_t i = 0; i < row.size(); ++i)
      samples[static_cast<std::size_t>(y) * row.size() + i] =
          black.raised(sensor_value(options, row[i]), y, i / 3, i % 3);
  }
  return assemble(dng_directory(strip.width, strip.height, 3, kPhotometricLinearRaw, options), samples, strip.width,
                  strip.height, 3, options);
}

// Stores the mean of the three colours. One sample with the linear raw photometric value is what
// makes dng_directory leave out the colour tags.
std::vector<std::uint8_t> mono_dng(const FilmStrip &strip, const DngOptions &options) {
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(strip.width) * strip.height);
  std::vector<float> row(strip.width * 3);
  const BlackAbove black = black_above(options, 1, strip.width, strip.height);
  for (std::uint32_t y = 0; y < strip.height; ++y) {
    render_row(strip, y, row.data());
    for (std::uint32_t x = 0; x < strip.width; ++x)
      samples[static_cast<std::size_t>(y) * strip.width + x] =
          black.raised(sensor_value(options, (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3.0f), y, x, 0);
  }
  return assemble(dng_directory(strip.width, strip.height, 1, kPhotometricLinearRaw, options), samples, strip.width,
                  strip.height, 1, options);
}

void write_file(const fs::path &path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers opening and writing, since a stream that failed to open stays failed through
  // the write. The folder must exist already.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<fs::path> write_strips(const fs::path &folder, const std::vector<FilmStrip> &strips, RawKind kind,
                                   const DngOptions &options) {
  fs::create_directories(folder);
  std::vector<fs::path> paths;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    char name[32];
    // Numbers start at 1 and have at least two digits, so name order follows strip order up to 99
    // strips.
    std::snprintf(name, sizeof name, "roll_%02zu.dng", i + 1);
    fs::path path = folder / name;
    // The strips are encoded as they come; a caller who wants the camera's view of them must apply
    // seen_by_camera first, as write_roll does.
    write_file(path, kind == RawKind::camera ? cfa_dng(strips[i], options) : linear_dng(strips[i], options));
    paths.push_back(path);
  }
  return paths;
}

std::vector<fs::path> write_roll(const fs::path &folder, std::size_t count, std::uint32_t width,
                                 std::uint32_t height, RawKind kind, const std::vector<double> &angles,
                                 const DngOptions &options) {
  std::vector<FilmStrip> strips;
  for (std::size_t i = 0; i < count; ++i) {
    // Angles repeat when there are fewer than strips: {0, 1.5} over three strips gives 0, 1.5, 0.
    // An empty list means no skew, and testing for it avoids a remainder by zero.
    double angle = angles.empty() ? 0.0 : angles[i % angles.size()];
    FilmStrip strip = standard_strip(width, height, angle);
    if (kind == RawKind::camera) strip = seen_by_camera(strip);
    // Set after seen_by_camera has replaced the strip, so that the final strip carries it. Each
    // frame gets its own number, and the same call gives the same seeds again.
    strip.seed = static_cast<std::uint32_t>(i + 1);
    strips.push_back(strip);
  }
  return write_strips(folder, strips, kind, options);
}

}  // namespace korvel::synthetic
