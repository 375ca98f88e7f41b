#include "kodak_raw_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "failure.h"
#include "raw_damaged.h"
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

// Whether the file holds a JPEG's start of image at `at`, its bytes
// swapped in pairs.
bool starts_as_swapped_jpeg(const RawFile &file, std::uint64_t at) {
  if (at > file.size() || file.size() - at < 2) return false;
  const std::vector<std::uint8_t> start = file.bytes(at, 2);
  return start[0] == 0xD8 && start[1] == 0xFF;
}

}  // namespace

void check_kodak_raw(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                     const std::string &where) {
  if (raw_loader_is(raw, "kodak_radc_load_raw()")) check_radc_raw(raw, where);
  const bool swapped_jpeg_loader = raw_loader_is(raw, "kodak_jpeg_load_raw()");
  const auto data_offset =
      static_cast<std::uint64_t>(std::max<INT64>(raw.get_internal_data_pointer()->unpacker_data.data_offset, 0));
  if (swapped_jpeg_loader ? !starts_as_swapped_jpeg(file, data_offset)
                          : layout && layout->pieces_start == RawLayout::PieceStart::swapped_jpeg)
    throw Failure(where + ": the raw data is not JPEG");
}

}  // namespace korvel
