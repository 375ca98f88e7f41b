// The black and white levels of a DNG's raw image, read once from its
// directory and judged by the format's rules, for the road's check and the
// decoder alike. Left to itself the decoder reads these tags its own way:
// it adds the mean of the black level deltas to the black level, measures
// a black from the pixels the masked areas name (the picture itself, where
// an area lies over it), and takes a rational of zero denominator or a
// black level of fewer values than its repeat by rules of its own. The
// decoder is given instead one black and one white per sample, written as
// the format's plainest levels (see dng_for_decoder.h), and what of the
// black varies over the picture (its repeat's cells, its deltas: the format
// means them per photosite, row and column, where the decoder would take
// their mean) the road takes off the unpacked samples itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tiff_directory.h"

class LibRaw;

namespace korvel {

class RawLevels {
 public:
  // What of the raw image the levels are laid over.
  struct Image {
    std::uint64_t width = 0, height = 0;
    // Top, left, bottom, right: the whole image when the file sets none.
    std::array<std::uint64_t, 4> active{};
    unsigned samples = 1, bits = 16;
  };

  // The levels of the raw image's directory `raw` as it writes them
  // (BlackLevelRepeatDim, BlackLevel, BlackLevelDeltaH and V, WhiteLevel,
  // MaskedAreas), over `image`.
  static RawLevels read(const TiffDirectory &raw, const Image &image);

  // Throws `Failure` with "<where>: <text>" for levels the format does not
  // allow: a repeat other than two sides of 1 or more; a black level of
  // other than the repeat's cells times the samples of values (or one a
  // cell, for all samples alike), or one of a zero denominator; deltas of
  // other than the active area's columns or rows, or of a zero denominator;
  // white levels of other than one per sample (or one for all), of 0, or
  // above what the samples can hold (or, linearized, 65535); a black level that its deltas take below zero, or at
  // or above its sample's white level somewhere; masked areas that are not
  // whole rectangles, are empty, lie outside the raw image or over the
  // active area, or overlap each other. `image.active` must lie inside the
  // image (the layout's check refuses it first).
  void check(const std::string &where) const;

  // An entry the decoder reads in place of the file's level entries: `tag`
  // of `type` (SHORT or LONG) with `values`.
  struct DecoderEntry {
    std::uint16_t tag, type;
    std::vector<std::uint32_t> values;
  };
  // The levels as the decoder is to read them, once `check` has passed: a
  // repeat of one cell, the least black of each sample anywhere (rounded to
  // a whole level) and each sample's white level, as one value where all
  // samples have the same.
  std::vector<DecoderEntry> decoder_entries() const;
  // Whether the decoder is given the levels of `tag` by `decoder_entries`
  // (or none of them: the deltas and the masked areas), so that the file's
  // entry of it must not reach the decoder.
  static bool replaces(std::uint16_t tag);

  // The black of each photosite or sample above the decoder's black (its
  // repeat's cells and its deltas, rounded to whole levels) taken off the
  // raw samples `raw` has unpacked from the directory the levels were read
  // from; nothing where the black is one level throughout. Throws
  // `Failure` with "<where>: <text>" where the decoder holds them otherwise
  // than the directory lays them out.
  void take_varying_black_off(LibRaw &raw, const std::string &where) const;

 private:
  // The least and the greatest black of sample `s` over the active area,
  // deltas added.
  std::pair<double, double> black_range(unsigned s) const;
  void check_masked_areas(const std::string &where) const;
  std::uint32_t decoder_black(unsigned s) const;
  double white(unsigned s) const;
  // The black level of sample `s` in cell `cell` of the repeat.
  double black_cell(std::uint64_t cell, unsigned s) const;
  // The black of sample `s` at row `r` and column `c` of the active area.
  double black_at(std::uint64_t r, std::uint64_t c, unsigned s) const;

  Image image_;
  std::vector<double> repeat_, black_, delta_h_, delta_v_, white_, masked_;
  bool has_black_ = false, has_white_ = false;
  // Whether the samples go through a linearization table, whose values
  // (up to 16 bits) the levels are of, rather than the samples' own.
  bool linearized_ = false;
  std::uint64_t rows_ = 1, columns_ = 1;  // the repeat the black levels are laid out by
};

}  // namespace korvel
