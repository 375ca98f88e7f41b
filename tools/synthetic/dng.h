// DNG files of a synthetic film strip, as a camera (a Bayer mosaic, one
// sample per photosite) or a film scanner (linear DNG, three samples per
// pixel) would write them, plus monochrome and damaged files for the error
// paths of a raw reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "film_strip.h"

namespace korvel::synthetic {

struct DngOptions {
  std::uint16_t black = 256;    // sensor value of no light
  std::uint16_t white = 16383;  // sensor value of full scale
  // A masked sensor border outside the active area; the mosaic's pattern
  // starts at the active area's corner, whatever the border's size.
  std::uint32_t margin_top = 0;
  std::uint32_t margin_left = 0;
  // The mosaic's colour filter pattern: its repeat (rows, columns) and its
  // cells' colours row by row (0 red, 1 green, 2 blue), anchored, as the
  // DNG format anchors it, at the active area's top-left corner.
  std::uint16_t cfa_rows = 2, cfa_columns = 2;
  std::vector<std::uint8_t> cfa_cells = {0, 1, 1, 2};
  std::string model = "Korvel Synthetic Strip";
  // The samples in tiles of this size (multiples of 16), the last row and
  // column of tiles padded past the image with zeros; 0 writes one strip.
  std::uint32_t tile_width = 0;
  std::uint32_t tile_length = 0;
  // Without tiles, strips of this many rows; 0 writes one strip.
  std::uint32_t rows_per_strip = 0;
  // Pixels this many times as wide as they are high (DefaultScale); 1
  // writes none.
  std::uint32_t pixel_aspect = 1;
  // Bits per sample: 16, or fewer packed from the most significant bit on,
  // each row ending on a byte (the white level must fit them).
  unsigned bits = 16;
  // The samples uncompressed (1), as lossless JPEG (7) or as lossy JPEG
  // (34892: of 8-bit linear samples only), each strip or tile a JPEG.
  std::uint16_t compression = 1;

  // The level tags as written, each as given even where the format does not
  // allow it. The black level's repeat (rows, columns; none when empty).
  std::vector<std::uint16_t> black_repeat = {1, 1};
  // The black level's values in the repeat's row, column and sample order
  // (or one a cell for all samples), in place of `black` once per sample:
  // LONGs, or RATIONALs of these
  // numerators where `black_denominators` gives their denominators.
  std::vector<std::uint32_t> black_levels, black_denominators;
  // Black level deltas (SRATIONALs) of each column and row of the active
  // area; none when empty.
  std::vector<std::pair<std::int32_t, std::int32_t>> black_delta_h, black_delta_v;
  // The white level's values in place of `white` once per sample.
  std::vector<std::uint32_t> white_levels;
  // False leaves out the levels the format takes by default: a black level
  // of 0, a white level of 2^bits - 1 and a repeat of one cell.
  bool default_levels_written = true;
  // Masked areas (top, left, bottom, right each); none when empty.
  std::vector<std::uint32_t> masked_areas;

  // Data beside the raw image, written after its samples, so that a file
  // cut short past them loses these and keeps the raw data whole: the
  // values of these tags of the raw image's directory (tag, bytes, more
  // than four; UNDEFINED bytes of zeros), in this order, then the preview.
  std::vector<std::pair<std::uint16_t, std::uint32_t>> side_values;
  // A preview of 16 x 16 grey pixels (new subfile type 1) in a directory
  // chained after the raw image's, its samples after that directory: in a
  // strip, in a tile, or as a JPEG thumbnail named by tags 513 and 514.
  enum class Preview { none, strip, tile, jpeg };
  Preview preview = Preview::none;

  // Where the tags lay out a black for every photosite and sample (a
  // repeat of as many values as it needs, deltas of every column and row,
  // no zero denominator), each sample lies as far above its own black, to
  // the nearest whole level, as it would lie above `black`.
};

// The cells of the 6 x 6 pattern of X-Trans sensors, for the options'
// pattern: every row and column holds all three colours, each 3 x 3 block
// green on its corners and centre.
std::vector<std::uint8_t> xtrans_cells();

// A sensor value of `light` (0..1 of full scale).
std::uint16_t sensor_value(const DngOptions &options, float light);

// A camera raw: a mosaic of the strip in the options' pattern (RGGB unless
// they name another).
std::vector<std::uint8_t> cfa_dng(const FilmStrip &strip, const DngOptions &options = {});
// A linear DNG: three samples per pixel.
std::vector<std::uint8_t> linear_dng(const FilmStrip &strip, const DngOptions &options = {});
// A monochrome linear DNG: one sample per pixel and no mosaic.
std::vector<std::uint8_t> mono_dng(const FilmStrip &strip, const DngOptions &options = {});

// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);

// A lossy JPEG of `columns` x `rows` 8-bit RGB samples (row-major, three a
// pixel), of the best quality and no chroma subsampling.
std::vector<std::uint8_t> lossy_jpeg(const std::vector<std::uint16_t> &samples, std::uint32_t columns,
                                     std::uint32_t rows);

enum class RawKind { camera, linear };

// Writes one raw per strip, named roll_01.dng, roll_02.dng, ..., into
// `folder` (created when missing). Returns the paths in name order.
std::vector<std::filesystem::path> write_strips(const std::filesystem::path &folder,
                                                const std::vector<FilmStrip> &strips, RawKind kind,
                                                const DngOptions &options = {});

// Writes `count` raws named roll_01.dng, roll_02.dng, ... into `folder`
// (created when missing), each a strip of `width` × `height` with the skew
// angles taken in turn from `angles`. Returns the paths in name order.
std::vector<std::filesystem::path> write_roll(const std::filesystem::path &folder, std::size_t count,
                                              std::uint32_t width, std::uint32_t height, RawKind kind,
                                              const std::vector<double> &angles = {0.0},
                                              const DngOptions &options = {});

}  // namespace korvel::synthetic
