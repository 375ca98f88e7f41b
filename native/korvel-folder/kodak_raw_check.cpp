#include "kodak_raw_check.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "failure.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_jpeg_check.h"
#include "raw_loader.h"

namespace korvel {
namespace {

// The picture's columns the RADC loader decodes at a time: a pair of each
// of its buffers' columns, each of two photosites.
constexpr unsigned kRadcColumns = 4;

void check_radc_raw(LibRaw &raw, const std::string &where) {
  const libraw_image_sizes_t &s = raw.imgdata.sizes;
  const auto text = [](unsigned v) { return std::to_string(v); };
  if (s.width % kRadcColumns != 0)
    throw Failure(raw_damaged_text(where, "its picture of " + text(s.width) +
                                              " columns is no multiple of four, the columns the loader of its "
                                              "coding decodes at a time, and would keep columns it never decoded"));
  if (s.left_margin != 0 || s.top_margin != 0)
    throw Failure(raw_damaged_text(where, "its picture starts at row " + text(s.top_margin) + " and column " +
                                              text(s.left_margin) + " of its raw, and the loader of its coding "
                                              "decodes only its picture's " + text(s.width) + " x " +
                                              text(s.height) + " photosites from the raw's first"));
}

// The DC120's JPEG as its loader reads it: its data's bytes, swapped back
// in pairs, a JPEG of the picture's width and half its rows, each pixel two
// rows' colours. The loader leaves the library's memory behind wherever it
// throws (a read that finds the end of the file, a JPEG that does not
// decode, a frame of another size), and takes what the library makes of
// data that end early: the JPEG is decoded whole first.
void check_dc120_jpeg(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto at = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::uint64_t bytes = unpacker.data_size;
  if (at > file.size() || bytes > file.size() - at) throw Failure(raw_cut_short_text(where));
  std::vector<std::uint8_t> jpeg = file.bytes(at, bytes);
  for (std::size_t i = 0; i + 1 < jpeg.size(); i += 2) std::swap(jpeg[i], jpeg[i + 1]);
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw Failure(where + ": the raw data is not JPEG");
  const libraw_image_sizes_t &s = raw.imgdata.sizes;
  const std::uint64_t rows = s.height / 2;
  if (s.height % 2 != 0 || !lossy_jpeg_decodes_whole(jpeg, PieceFrame{s.width, rows, rows}))
    throw Failure(raw_damaged_text(where));
}

}  // namespace

void check_kodak_raw(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                     const std::string &where) {
  if (raw_loader_is(raw, "kodak_radc_load_raw()")) check_radc_raw(raw, where);
  if (raw_loader_is(raw, "kodak_jpeg_load_raw()"))
    check_dc120_jpeg(raw, file, where);
  else if (layout && layout->pieces_start == RawLayout::PieceStart::swapped_jpeg)
    throw Failure(where + ": the raw data is not JPEG");
}

}  // namespace korvel
