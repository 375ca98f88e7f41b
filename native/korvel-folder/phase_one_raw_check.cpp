#include "phase_one_raw_check.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "big_endian.h"
#include "failure.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
// A namespace of its own: the library's files are built as one unit.
namespace phase_one_room {
namespace {

constexpr unsigned kPhotositesACode = 8;
// The zeros a length's code may start with, at most.
constexpr unsigned kLongestRunOfZeros = 5;

std::string text(std::uint64_t v) { return std::to_string(v); }

// A 32-bit number of the file as the decoder reads it, in the byte order
// its open left.
std::uint32_t word(const std::uint8_t *at, unsigned order) {
  if (order != 0x4949) return big_endian(at, 4);
  const std::array<std::uint8_t, 4> reversed = {at[3], at[2], at[1], at[0]};
  return big_endian(reversed.data(), 4);
}

// The compressed loader reads each row's bits from a 32-bit word on, most
// significant first. For every 8 photosites it reads, for each of their two
// colours, a length's code: a run of zeros (up to five) and the bit after
// it, or a single one bit that keeps the colour's length as it was.
void check_first_codes(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &sizes = raw.imgdata.sizes;
  // A raw narrower than a code's photosites is read without codes.
  if (sizes.raw_width < kPhotositesACode || sizes.raw_height == 0) return;
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto table = static_cast<std::uint64_t>(std::max<INT64>(unpacker.strip_offset, 0));
  if (table > file.size() || file.size() - table < 4) throw Failure(raw_cut_short_text(where));
  const auto first_offset = static_cast<std::int32_t>(word(file.bytes(table, 4).data(), unpacker.order));
  const INT64 at = std::max<INT64>(unpacker.data_offset + first_offset, 0);
  if (static_cast<std::uint64_t>(at) > file.size() || file.size() - static_cast<std::uint64_t>(at) < 4)
    throw Failure(raw_cut_short_text(where));
  const std::uint32_t bits = word(file.bytes(static_cast<std::uint64_t>(at), 4).data(), unpacker.order);
  unsigned used = 0;
  const auto next_bit = [&] { return (bits >> (31 - used++)) & 1; };
  for (const char *colour : {"first", "second"}) {
    unsigned zeros = 0;
    while (zeros < kLongestRunOfZeros && next_bit() == 0) ++zeros;
    if (zeros == 0)
      throw Failure(raw_damaged_text(where, std::string("its first row does not start with the length of its ") +
                                                colour + " colour's differences: its loader would take it from "
                                                         "memory it never set"));
    ++used;  // the bit that picks one of the run's two lengths
  }
}

}  // namespace
}  // namespace phase_one_room

void check_phase_one_raw(LibRaw &raw, const RawFile &file, const std::string &where) {
  using namespace phase_one_room;
  const auto &sizes = raw.imgdata.sizes;
  if (raw_loader_is(raw, "phase_one_load_raw_s()"))
    throw Failure(where + ": a Phase One raw of the sixth coding (IIQ S), which the road does not read");
  const bool compressed = raw_loader_is(raw, "phase_one_load_raw_c()");
  if (!compressed && !raw_loader_is(raw, "phase_one_load_raw()")) return;
  // The develop takes the back's black level off every sample, and the
  // compressed loader off its white level, in the decoder's ints.
  const int black = raw.imgdata.color.phase_one_data.t_black;
  if (black < 0 || black > 0xFFFF)
    throw Failure(where + ": the raw's header does not hold together: it gives a black level of " +
                  std::to_string(black) + ", outside its 16-bit samples");
  if (!compressed) {
    // Coding 0 keeps its samples as they are; every other is scrambled.
    if (raw.imgdata.color.phase_one_data.format != 0 && std::uint64_t{sizes.raw_width} * sizes.raw_height % 2 != 0)
      throw Failure(raw_damaged_text(where, "its raw of " + text(sizes.raw_width) + " x " + text(sizes.raw_height) +
                                                " photosites is of an odd count, whose last its loader unscrambles "
                                                "with the one past the raw"));
    return;
  }
  if (sizes.raw_width % 2 != 0)
    throw Failure(raw_damaged_text(where, "its raw of " + text(sizes.raw_width) +
                                              " columns is of an odd count, which the loader of its compressed "
                                              "coding cannot lay its table of rows beside"));
  check_first_codes(raw, file, where);
}

bool phase_one_calibration_read_in_develop(LibRaw &raw) {
  return raw.get_internal_data_pointer()->unpacker_data.meta_length != 0 &&
         (raw_loader_is(raw, "phase_one_load_raw()") || raw_loader_is(raw, "phase_one_load_raw_c()") ||
          raw_loader_is(raw, "phase_one_load_raw_s()"));
}

}  // namespace korvel
