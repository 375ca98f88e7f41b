// A mosaic's colour filter pattern at its smallest repeat, and whether the
// road can demosaic it. A DNG may write a pattern as any repeat in which it
// is periodic (a Bayer pattern as 4 x 4 cells, say) and may hold any
// arrangement of its colours; the road's own demosaic and the decoder's
// PPG take a Bayer pattern (greens on one diagonal of a 2 x 2 cell, a red
// and a blue on the other), the decoder's X-Trans interpolation the 6 x 6
// pattern of X-Trans sensors in any of its shifts, and nothing else comes
// out of either with its colours right.
#pragma once

#include <libraw/libraw.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "raw_layout.h"

namespace korvel {

class CfaPattern {
 public:
  enum class Kind { bayer, xtrans, other };

  // A pattern of `rows` x `columns` cells, row by row, each a colour's
  // letter (R, G, B, or another), reduced to its smallest repeat: the least
  // rows and columns that divide the pattern's and in which it is periodic.
  CfaPattern(std::uint32_t rows, std::uint32_t columns, std::string letters);
  // The pattern of a raw image's layout that its check has found to hold
  // red, green and blue (cells of TIFF/EP colour codes: 0 red, 1 green,
  // 2 blue).
  static CfaPattern of(const RawLayout &layout);
  // The pattern of the decoder's opened raw: its `filters` (2 columns by 8
  // rows of 2 bits, 9 for its 6 x 6 table, other small values for its
  // cameras' own tables, which it keeps to itself) in its colours `cdesc`.
  // Its second green (colour 3 of a three-colour raw) is green.
  static CfaPattern of_decoder(const libraw_iparams_t &parameters);

  Kind kind() const { return kind_; }
  std::uint32_t rows() const { return rows_; }
  std::uint32_t columns() const { return columns_; }
  // The cells' letters, row by row.
  const std::string &letters() const { return letters_; }

  // What the pattern is, for a text: "3 x 3 cells (RGB GBR BRG)".
  std::string description() const;

 private:
  std::uint32_t rows_ = 0, columns_ = 0;
  std::string letters_;
  Kind kind_ = Kind::other;
};

// Throws `Failure` with "<where>: <text>" naming the pattern when the
// pattern is of a kind the road cannot demosaic.
void refuse_unless_demosaiced(const CfaPattern &pattern, const std::string &where);

// The same for the decoder's opened raw, when it has a mosaic at all (a
// raw of one sample per photosite): raws of the decoder's own formats come
// with their patterns from the decoder alone. Its X-Trans demosaic, the one
// its quality 2 picks for the 6 x 6 pattern, works in tiles of 512 x 512
// and fails on a smaller picture as an input/output error: such a picture
// is set to its VNG demosaic, which takes the pattern at any size.
void settle_decoder_demosaic(LibRaw &raw, const std::string &where);

// The entries (12 bytes each, in the file's byte order) of the pattern
// repeat and the pattern that give the decoder the layout's colour filter
// pattern at its smallest repeat, in place of the directory's own: the
// decoder reads a pattern as 2 columns of up to 8 rows, or as the 6 x 6
// pattern, so a Bayer pattern written as 4 x 4 cells reaches it as its
// 2 x 2. Values too large for an entry are put by `place`, which returns
// their offset in the file the decoder reads. None where the directory
// writes the pattern at its smallest repeat already, or holds no mosaic.
std::vector<std::array<std::uint8_t, 12>> reduced_cfa_entries(
    const RawLayout &layout, const std::function<std::uint32_t(std::span<const std::uint8_t>)> &place);

}  // namespace korvel
