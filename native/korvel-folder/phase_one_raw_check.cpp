#include "phase_one_raw_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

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
std::uint32_t word(const std::uint8_t *at, unsigned order) { return number_in_order(at, 4, order != 0x4949); }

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

// The sixth coding's bits as its loader reads them: 32-bit words of the
// row's buffer (in the machine's order, least significant byte first)
// taken into a 64-bit pump only when a look needs more bits than it holds,
// or when the loader fills it, most significant bit first.
class SixthCodingBits {
 public:
  explicit SixthCodingBits(const std::vector<std::uint8_t> &buffer) : buffer_(buffer) {}
  // Whether a fill read past the end of the loader's buffer.
  bool overran() const { return overran_; }
  // The bits the loader has taken so far.
  std::uint64_t taken() const { return 32 * words_ - used_; }

  void fill() {
    if (used_ > 32) return;
    std::uint64_t next = 0;
    if (4 * (words_ + 1) > buffer_.size()) {
      overran_ = true;
    } else {
      const std::uint8_t *at = buffer_.data() + 4 * words_;
      next = number_in_order(at, 4, false);
    }
    ++words_;
    pump_ = pump_ << 32 | next;
    used_ += 32;
  }
  std::uint32_t look(unsigned bits) {
    if (bits >= used_) fill();
    return static_cast<std::uint32_t>((pump_ >> (used_ - bits)) & ((1u << bits) - 1));
  }
  void take(unsigned bits) {
    look(bits);
    used_ -= bits;
  }
  std::uint32_t get(unsigned bits) {
    const std::uint32_t v = look(bits);
    take(bits);
    return v;
  }

 private:
  const std::vector<std::uint8_t> &buffer_;
  std::uint64_t pump_ = 0, words_ = 0;
  unsigned used_ = 0;
  bool overran_ = false;
};

// What of a row of `width` photosites, its `row_bytes` bytes of data at the
// start of the loader's `buffer` (what the buffer held before after them),
// its loader would decode with undefined behaviour or from bytes that are
// not the row's: empty when none. Its tables and steps are the loader's.
std::string sixth_coding_row_fault(const std::vector<std::uint8_t> &buffer, std::uint64_t row_bytes,
                                   std::int32_t width) {
  static constexpr std::uint8_t kTaken[8] = {3, 3, 3, 3, 1, 1, 1, 1};
  static constexpr std::uint8_t kExtraBits[8] = {1, 2, 3, 4, 0, 0, 0, 0};
  static constexpr std::uint8_t kBits[32] = {9, 8, 0, 7, 6, 6, 5, 5, 1, 1, 1, 1, 4, 4, 4, 4,
                                             3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
  static constexpr std::uint8_t kSkipped[32] = {5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3,
                                                2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  // A sample the loader shifts two bits up as an int.
  constexpr std::int64_t kLargestSample = (std::int64_t{1} << 29) - 1;
  // Judged as soon as the codes pass the row's data: what follows is
  // another row's, or nothing.
  const std::string past_data = "codes that run past its data";
  SixthCodingBits bits(buffer);
  const unsigned first_bits = bits.get(16) & 7;
  const unsigned least_shift = 17 - first_bits;
  const std::int32_t blocks = width >= 8 ? width / 8 : 0;
  std::array<std::uint32_t, 2> colour_bits = {0, 0};
  std::array<std::int64_t, 2> previous = {0, 0};
  for (std::int32_t block = 0; block < blocks; ++block) {
    for (std::uint32_t &b : colour_bits) {
      const std::uint32_t index = bits.look(7);
      bits.take(2);
      if (index >= 32) {
        b = (index >> 5) + b - 2;
      } else {
        b = kBits[index];
        bits.take(kSkipped[index]);
      }
    }
    const std::uint32_t choice = bits.look(3);
    bits.take(kTaken[choice]);
    if (bits.taken() > 8 * row_bytes) return past_data;
    const unsigned taken_bits = first_bits + kExtraBits[choice];
    std::array<std::uint32_t, 2> shift{}, offset{};
    for (int c = 0; c < 2; ++c) {
      shift[c] = colour_bits[c] - kExtraBits[choice];
      offset[c] = least_shift - colour_bits[c];
      if (offset[c] >= 32) return "codes that shift a sample's offset by 32 bits or more";
    }
    for (int i = 0; i < 8; ++i) {
      const int c = i % 2;
      std::int64_t value = 0;
      if (colour_bits[c] == 9) {
        value = bits.get(14);
      } else {
        if (shift[c] >= 32) return "codes that shift a sample's difference by 32 bits or more";
        // In the loader's 32-bit arithmetic, unsigned, then taken as signed.
        const std::uint32_t sum = static_cast<std::uint32_t>(previous[c]) + (bits.get(taken_bits) << shift[c]) -
                                  static_cast<std::uint32_t>(0xFFFF >> offset[c]);
        value = static_cast<std::int32_t>(sum);
      }
      if (bits.taken() > 8 * row_bytes) return past_data;
      if (value < 0 || value > kLargestSample) return "codes that make a sample outside the range the loader shifts";
      previous[c] = value;
    }
  }
  for (std::int32_t x = 8 * blocks; x < width; ++x) {
    bits.fill();
    bits.get(14);
  }
  if (bits.overran()) return "codes that run past the loader's buffer of a row";
  if (bits.taken() > 8 * row_bytes) return past_data;
  return {};
}

// The sixth coding's loader reads the rows in the order of their offsets
// (from the table of rows, each plus the data's offset, the data's end
// after the last), each as the bytes up to the next one into a buffer of
// three bytes a photosite and two more, over what the buffer held before.
void check_sixth_coding(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  // Without either offset the loader refuses the raw itself, as an
  // input/output error.
  if (unpacker.strip_offset <= 0 || unpacker.data_offset <= 0)
    throw Failure(where + ": the raw's header does not hold together: it gives no place of its data or of its "
                          "table of rows");
  const auto &sizes = raw.imgdata.sizes;
  const auto table = static_cast<std::uint64_t>(unpacker.strip_offset);
  const std::uint64_t rows = sizes.raw_height;
  if (table > file.size() || 4 * rows > file.size() - table) throw Failure(raw_cut_short_text(where));
  const std::vector<std::uint8_t> entries = file.bytes(table, 4 * rows);
  const auto start = static_cast<std::uint64_t>(unpacker.data_offset);
  const std::uint64_t end = start + unpacker.data_size;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> by_offset(rows);  // (offset, row)
  for (std::uint64_t row = 0; row < rows; ++row) {
    by_offset[row] = {start + word(&entries[4 * row], unpacker.order), row};
    if (by_offset[row].first >= end)
      throw Failure(raw_damaged_text(where, "its table of rows starts row " + text(row) +
                                                " at or past the end of its data"));
  }
  std::sort(by_offset.begin(), by_offset.end());
  std::vector<std::uint8_t> buffer(3 * std::size_t{sizes.raw_width} + 2, 0);
  for (std::size_t i = 0; i < by_offset.size(); ++i) {
    const auto [offset, row] = by_offset[i];
    const std::uint64_t next = i + 1 < by_offset.size() ? by_offset[i + 1].first : end;
    if (next == offset)
      throw Failure(raw_damaged_text(where, "its table of rows starts rows " + text(row) + " and " +
                                                text(by_offset[i + 1].second) + " at the same byte"));
    const std::uint64_t bytes = next - offset;
    if (bytes > buffer.size())
      throw Failure(raw_damaged_text(where, "its row " + text(row) + " has more bytes than a row of " +
                                                text(sizes.raw_width) + " photosites of its coding can"));
    if (offset > file.size() || bytes > file.size() - offset) throw Failure(raw_cut_short_text(where));
    file.read(offset, std::span(buffer).first(static_cast<std::size_t>(bytes)));
    const std::string fault = sixth_coding_row_fault(buffer, bytes, static_cast<std::int32_t>(sizes.raw_width));
    if (!fault.empty()) throw Failure(raw_damaged_text(where, "its row " + text(row) + " has " + fault));
  }
}

// The develop's corrections by the calibration's tables of levels (tag
// 0x412): of the entries of that tag, the one whose 16-bit value 36 bytes
// in lies nearest the header's (tag 0x21A) gives the table: its sizes, then
// its levels and their steps. The develop looks a line of the levels past
// the last line of the first table for a photosite's, which holds only as
// many values as the second table.
void check_calibration(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  if (unpacker.meta_length == 0) return;
  const auto block = static_cast<std::uint64_t>(std::max<INT64>(unpacker.meta_offset, 0));
  const auto in_file = [&](std::uint64_t at, std::uint64_t bytes) {
    return at <= file.size() && bytes <= file.size() - at;
  };
  // What the develop reads past the end of the file it finds cut short.
  if (!in_file(block, 12)) return;
  const std::vector<std::uint8_t> head = file.bytes(block, 12);
  const unsigned order = head[0] == 0x49 && head[1] == 0x49 ? 0x4949 : 0x4D4D;
  const std::uint64_t directory = block + word(&head[8], order);
  if (!in_file(directory, 8)) return;
  const std::uint64_t entries = word(file.bytes(directory, 4).data(), order);
  const std::int64_t nearest_to = raw.imgdata.color.phase_one_data.tag_21a;
  std::optional<std::uint64_t> table;
  std::int64_t nearest = 0;
  constexpr std::uint64_t kEntriesARead = 4096;
  for (std::uint64_t first = 0; first < entries; first += kEntriesARead) {
    const std::uint64_t at = directory + 8 + 12 * first;
    const std::uint64_t count = std::min(entries - first, kEntriesARead);
    const std::uint64_t whole = at > file.size() ? 0 : std::min(count, (file.size() - at) / 12);
    const std::vector<std::uint8_t> read = file.bytes(at, 12 * whole);
    for (std::uint64_t i = 0; i < whole; ++i) {
      if (word(&read[12 * i], order) != 0x412) continue;
      const std::uint64_t values = block + word(&read[12 * i + 8], order);
      if (values >= file.size()) continue;  // passed over by the develop
      if (!in_file(values, 38)) return;
      if (nearest_to < 0 || nearest_to > 0xFFFF)
        throw Failure(where + ": the raw's header does not hold together: it gives a level of " +
                      std::to_string(nearest_to) + " for its calibration's tables, outside 16 bits");
      const std::vector<std::uint8_t> level = file.bytes(values + 36, 2);
      const std::int64_t got = number_in_order(level.data(), 2, order != 0x4949);
      if (!table || std::abs(got - nearest_to) < nearest) {
        table = values;
        nearest = std::abs(got - nearest_to);
      }
    }
    if (whole < count) break;
  }
  if (!table || !in_file(*table, 36)) return;
  const std::vector<std::uint8_t> sizes = file.bytes(*table, 36);
  const auto size = [&](int i) { return std::uint64_t{word(&sizes[4 * i], order) & 0x7FFF}; };
  const std::uint64_t across = size(1), second = size(2) * size(4);
  if (across > second && size(1) * size(3) != 0 && second != 0)
    throw Failure(raw_damaged_text(where, "its calibration's table of levels (0x412) has lines of " + text(across) +
                                              " levels, more than the " + text(second) +
                                              " of its second table, which the develop reads past"));
}

}  // namespace
}  // namespace phase_one_room

void check_phase_one_raw(LibRaw &raw, const RawFile &file, const std::string &where) {
  using namespace phase_one_room;
  const auto &sizes = raw.imgdata.sizes;
  const bool sixth = raw_loader_is(raw, "phase_one_load_raw_s()");
  const bool compressed = raw_loader_is(raw, "phase_one_load_raw_c()");
  if (!sixth && !compressed && !raw_loader_is(raw, "phase_one_load_raw()")) return;
  // The develop takes the back's black level off every sample, and the
  // compressed loader off its white level, in the decoder's ints.
  const int black = raw.imgdata.color.phase_one_data.t_black;
  if (black < 0 || black > 0xFFFF)
    throw Failure(where + ": the raw's header does not hold together: it gives a black level of " +
                  std::to_string(black) + ", outside its 16-bit samples");
  check_calibration(raw, file, where);
  if (sixth) {
    check_sixth_coding(raw, file, where);
    return;
  }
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
