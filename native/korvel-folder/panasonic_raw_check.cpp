#include "panasonic_raw_check.h"

#include <cstdint>

#include "failure.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
namespace {

// The rows the loaders decode at a time.
constexpr unsigned kRowsAGroup = 16;

// The photosites of a block of 16 bytes as the loader of `raw` sizes them
// by its samples' bits; 0 for a raw of neither coding.
unsigned photosites_a_block(LibRaw &raw) {
  const unsigned bits = raw.get_internal_data_pointer()->unpacker_data.pana_bpp;
  if (raw_loader_is(raw, "panasonicC6_load_raw()")) return bits == 12 ? 14 : 11;
  if (raw_loader_is(raw, "panasonicC7_load_raw()")) return bits == 14 ? 9 : 10;
  return 0;
}

}  // namespace

void check_panasonic_raw(LibRaw &raw, const std::string &where) {
  const unsigned block = photosites_a_block(raw);
  if (block == 0) return;
  const libraw_image_sizes_t &s = raw.imgdata.sizes;
  const auto text = [](unsigned v) { return std::to_string(v); };
  const unsigned rows_left = s.raw_height % kRowsAGroup;
  if (std::uint64_t{s.top_margin} + s.height > s.raw_height - rows_left)
    throw Failure(raw_damaged_text(where, "its raw of " + text(s.raw_height) + " rows ends in " + text(rows_left) +
                                              " rows short of a group of sixteen, which the loader of its coding "
                                              "leaves undecoded"));
  const unsigned columns_left = s.raw_width % block;
  if (std::uint64_t{s.left_margin} + s.width > s.raw_width - columns_left)
    throw Failure(raw_damaged_text(
        where, "its raw of " + text(s.raw_width) + " columns ends in " + text(columns_left) +
                   " columns short of a block of " + text(block) + " photosites, which the loader of its coding's " +
                   text(raw.get_internal_data_pointer()->unpacker_data.pana_bpp) + "-bit samples leaves undecoded"));
}

}  // namespace korvel
