/*
 * Turns 16-bit samples into the bytes of a raw file, all in memory. The row coders share one bit
 * writer, which ends each row on a whole word, so each row's offset is a multiple of 4 counted
 * from the start of the coded data. The file builders write directory entries first with 0 for
 * places not yet known, then append each block and store its offset in its entry. An offset
 * therefore has to be taken just before its block goes in. Sizes that don't match the samples end
 * in std::invalid_argument.
 */
#include "phase_one_iiq.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace korvel::synthetic {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The lengths of a colour's differences coding 3 chooses from, by their
// codes: length `kLengths[2 * z + b]` is coded as z + 1 zeros, a one bit
// when z < 4, and the bit b. A length of 14 codes 16 bits as they are.
constexpr std::array<unsigned, 10> kLengths = {8, 7, 6, 9, 11, 10, 5, 12, 14, 13};
// At index 8 of kLengths, so its code is five zeros and a 0 bit. It names the choice; the samples
// under it take 16 bits, not 14.
constexpr unsigned kAsTheyAre = 14;

// Overwrites four bytes in place, or grows the file with zeros when they lie past its end. push32
// relies on the growth and the patching of directory entries on the overwriting.
void store32(Bytes &file, std::size_t at, std::uint32_t v) {
  if (file.size() < at + 4) file.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void push32(Bytes &file, std::uint32_t v) { store32(file, file.size(), v); }
std::uint32_t load32(const Bytes &file, std::size_t at) {
  // Checked before the four reads, so a directory that claims more entries than the header holds
  // throws here.
  if (file.size() < at + 4) throw std::invalid_argument("phase_one_iiq: the header ends inside its directory");
  return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 | std::uint32_t{file[at + 2]} << 16 |
         std::uint32_t{file[at + 3]} << 24;
}

// Bits most significant first, in 32-bit words written least significant
// byte first (the byte order of the backs' "IIII").
class RowBits {
 public:
  // Only the low `bits` bits of `value` go in, the highest of them first; bits above those are
  // dropped without a word.
  void put(std::uint32_t value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) {
      word_ = word_ << 1 | (value >> i & 1);
      if (++used_ == 32) flush();
    }
  }
  // The row's last word, filled with zeros.
  void end_row() {
    // Filling up to 32 makes put flush the word. A row that already ends on a word boundary gets
    // no extra word.
    if (used_ > 0) put(0, 32 - used_);
  }
  // Holds whole words only: up to 31 bits may still wait in word_, so its size is the next row's
  // offset only after end_row.
  Bytes &bytes() { return bytes_; }

 private:
  void flush() {
    // The first bit put is the word's top bit and so lands in its fourth byte: a one and 31 zeros
    // are written 00 00 00 80.
    push32(bytes_, word_);
    word_ = 0;
    used_ = 0;
  }
  Bytes bytes_;
  std::uint32_t word_ = 0;
  unsigned used_ = 0;
};

// The shortest length whose differences from `pred` on hold the four
// samples, as the loader decodes them; 14 when none does.
unsigned length_for(const std::uint16_t *v, int pred) {
  for (unsigned length : {5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u}) {
    // A length of n bits spans 2^n differences, one more above zero than below: 5 bits hold -15 to
    // 16.
    const int lowest = 1 - (1 << (length - 1)), highest = 1 << (length - 1);
    int p = pred;
    bool fits = true;
    for (int k = 0; k < 4 && fits; ++k) {
      // Steps of two skip the other colour's samples. Each sample is measured from the one before
      // it of its colour, and only the first from `pred`.
      fits = v[2 * k] - p >= lowest && v[2 * k] - p <= highest;
      p = v[2 * k];
    }
    if (fits) return length;
  }
  return kAsTheyAre;
}

void put_length_code(RowBits &bits, unsigned length, std::optional<unsigned> &last) {
  // An empty `last`, as before the first row, equals no length, so the first code is written in
  // full.
  if (last == length) {
    bits.put(1, 1);  // the length as it was
    return;
  }
  // The search has no end of its own: `length` has to be one of the table's, as all that
  // length_for returns are.
  unsigned index = 0;
  while (kLengths[index] != length) ++index;
  // Length 9 is at index 3: two zeros, a one and the bit 1, so 0011. Every full code begins with a
  // zero, which tells it from the single one bit above.
  const unsigned zeros = index / 2 + 1;
  bits.put(0, zeros);
  // Five zeros are the longest run, so nothing has to mark its end: 13 is 000001.
  if (zeros < 5) bits.put(1, 1);
  bits.put(index % 2, 1);
  last = length;
}

// The rows of `samples` (`width` x `height`), each coded by `code_row`
// (given the bits and the row) from a whole word.
template <typename CodeRow>
Bytes coded_rows(const std::vector<std::uint16_t> &samples, std::uint32_t width, std::uint32_t height,
                 std::vector<std::uint32_t> &row_offsets, const CodeRow &code_row) {
  // Multiplied as std::size_t so that large sizes don't wrap at 32 bits, and checked before any
  // row pointer is formed from them.
  if (samples.size() != std::size_t{width} * height)
    throw std::invalid_argument("phase_one_iiq: samples not of width x height");
  RowBits bits;
  row_offsets.clear();
  for (std::uint32_t y = 0; y < height; ++y) {
    // Taken after the row before was filled to its word and before this one adds bits.
    row_offsets.push_back(static_cast<std::uint32_t>(bits.bytes().size()));
    code_row(bits, samples.data() + std::size_t{y} * width);
    bits.end_row();
  }
  // bytes() gives a reference to the writer's member, so without the move the whole buffer would
  // be copied.
  return std::move(bits.bytes());
}

}  // namespace

Bytes phase_one_compressed_rows(const std::vector<std::uint16_t> &samples, std::uint32_t width, std::uint32_t height,
                                std::vector<std::uint32_t> &row_offsets) {
  // The loader keeps each colour's length from one row to the next.
  std::array<std::optional<unsigned>, 2> last;
  // Rounded down to a multiple of 8: a width of 20 gives 16 here and leaves 4 photosites for the
  // plain tail.
  const std::uint32_t coded = width & ~7u;
  return coded_rows(samples, width, height, row_offsets, [&](RowBits &bits, const std::uint16_t *row) {
    // The predictions start again from 0 in each row while `last` carries on, so the rows have to
    // be coded in order from the first.
    std::array<int, 2> pred = {0, 0};
    for (std::uint32_t x = 0; x < coded; x += 8) {
      std::array<unsigned, 2> length{};
      // Both colours' lengths go in before any of the eight samples, which then alternate between
      // the colours.
      for (int c = 0; c < 2; ++c) {
        length[c] = length_for(row + x + c, pred[c]);
        put_length_code(bits, length[c], last[c]);
      }
      for (std::uint32_t i = 0; i < 8; ++i) {
        const int c = static_cast<int>(i % 2), v = row[x + i];
        // The shift takes the lowest difference to 0: at length 5 with 100 before it, a sample of
        // 97 is coded as 97 - 100 - 1 + 16 = 12, and the range -15 to 16 becomes 0 to 31.
        if (length[c] == kAsTheyAre)
          bits.put(static_cast<std::uint32_t>(v), 16);
        else
          bits.put(static_cast<std::uint32_t>(v - pred[c] - 1 + (1 << (length[c] - 1))), length[c]);
        // Moved on for samples kept as they are too, since the next eight may be coded as
        // differences from them.
        pred[c] = v;
      }
    }
    // With `last` set to 14 after such a tail, a next row that starts with that length codes it as
    // a single one bit.
    for (std::uint32_t x = coded; x < width; ++x) bits.put(row[x], 16);
    // The photosites past the last 8 leave both lengths at 16 bits as they are.
    if (coded < width) last = {kAsTheyAre, kAsTheyAre};
  });
}

Bytes phase_one_sixth_rows(const std::vector<std::uint16_t> &samples, std::uint32_t width, std::uint32_t height,
                           std::vector<std::uint32_t> &row_offsets) {
  const std::uint32_t coded = width & ~7u;
  return coded_rows(samples, width, height, row_offsets, [&](RowBits &bits, const std::uint16_t *row) {
    bits.put(0, 16);  // the row's first bits: differences of no bits of their own
    // Set up inside the row, as no state passes between rows in this coding. A first sample above
    // 8 thus puts its colour's first four at 14 bits.
    std::array<int, 2> previous = {0, 0};
    for (std::uint32_t x = 0; x < coded; x += 8) {
      // Each colour's 4 samples as differences of 4 bits (-7 to 8) where
      // they all are, else as 14 bits each.
      std::array<bool, 2> differences{};
      for (int c = 0; c < 2; ++c) {
        int p = previous[c];
        differences[c] = true;
        for (std::uint32_t k = x + c; k < x + 8; k += 2) {
          // The chain runs on after a misfit, but one misfit is enough to put all four of the
          // colour's samples at 14 bits.
          differences[c] = differences[c] && row[k] - p >= -7 && row[k] - p <= 8;
          p = row[k];
        }
        bits.put(differences[c] ? 0b00011 : 0, differences[c] ? 5 : 7);
      }
      // One code serves both colours and is written even when just one of them uses differences;
      // with neither, a single bit stands in its place.
      if (differences[0] || differences[1])
        bits.put(0b011, 3);  // differences of 4 bits, less 7
      else
        bits.put(1, 1);
      for (std::uint32_t i = 0; i < 8; ++i) {
        const int c = static_cast<int>(i % 2), v = row[x + i];
        // Adding 7 takes -7 to 8 into 0 to 15: 45 after 50 is coded as 2. A sample kept whole has
        // to be below 16384, as put takes its low 14 bits.
        if (differences[c])
          bits.put(static_cast<std::uint32_t>(v - previous[c] + 7), 4);
        else
          bits.put(static_cast<std::uint32_t>(v), 14);
        previous[c] = v;
      }
    }
    for (std::uint32_t x = coded; x < width; ++x) bits.put(row[x], 14);
  });
}

// The directory is a count, a zero and 12 bytes for each entry: tag, length and offset from the
// block's start. The file's own directory has 16-byte entries instead.
Bytes phase_one_calibration(const std::vector<std::pair<std::uint32_t, Bytes>> &entries) {
  Bytes block = {'I', 'I', 'I', 'I'};
  push32(block, 1);
  push32(block, 0);  // the directory's offset, below
  std::vector<std::uint32_t> at;
  for (const auto &[tag, value] : entries) {
    at.push_back(static_cast<std::uint32_t>(block.size()));
    block.insert(block.end(), value.begin(), value.end());
    // Rounds the end up to a multiple of 4, 13 to 16, so the next value starts on a word; the
    // entry still gives the length without the padding.
    block.resize((block.size() + 3) / 4 * 4, 0);
  }
  // The directory starts at the present end, so this has to come before its count is pushed.
  store32(block, 8, static_cast<std::uint32_t>(block.size()));
  push32(block, static_cast<std::uint32_t>(entries.size()));
  push32(block, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    push32(block, entries[i].first);
    push32(block, static_cast<std::uint32_t>(entries[i].second.size()));
    push32(block, at[i]);
  }
  return block;
}

Bytes phase_one_iiq(const PhaseOneIiq &iiq) {
  if (iiq.samples.size() != std::size_t{iiq.width} * iiq.height)
    throw std::invalid_argument("phase_one_iiq: samples not of width x height");
  // Goes by `format` alone and decides whether a table of rows is written; `sixth_coding` changes
  // only how the data are coded.
  const bool compressed = iiq.format >= 3;
  Bytes data;
  std::vector<std::uint32_t> row_offsets;
  if (iiq.sixth_coding) {
    data = phase_one_sixth_rows(iiq.samples, iiq.width, iiq.height, row_offsets);
  } else if (compressed) {
    data = phase_one_compressed_rows(iiq.samples, iiq.width, iiq.height, row_offsets);
  } else {
    const std::uint16_t mask = iiq.format == 1 ? 0x5555 : 0x1354;
    for (std::size_t i = 0; i < iiq.samples.size(); i += 2) {
      const std::uint16_t x = iiq.samples[i], y = i + 1 < iiq.samples.size() ? iiq.samples[i + 1] : 0;
      std::uint16_t a = x, b = y;
      if (iiq.format != 0) {
        // In format 1, x = 0xFFFF and y = 0 mix to 0x5555 and 0xAAAA before the keys. Taking the
        // keys off and mixing again with the same mask gives x and y back.
        a = static_cast<std::uint16_t>(((x & mask) | (y & ~mask)) ^ iiq.key_a);
        b = static_cast<std::uint16_t>(((y & mask) | (x & ~mask)) ^ iiq.key_b);
      }
      for (std::uint16_t v : {a, b}) {
        data.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
      }
    }
    // An odd count makes the loop write a pair for its last sample, so the data are cut to two
    // bytes a sample.
    data.resize(2 * iiq.samples.size());
  }
  const std::uint32_t picture_width = iiq.picture_width ? iiq.picture_width : iiq.width - iiq.left;
  const std::uint32_t picture_height = iiq.picture_height ? iiq.picture_height : iiq.height - iiq.top;
  // Each is a tag, a length in bytes and a value. The 0 of the data's entry is filled in by
  // `point`; key_b sits in the high half of the keys' value, so the default keys give 0x5AC31234.
  std::vector<std::array<std::uint32_t, 3>> entries = {
      {0x108, 4, iiq.width},      {0x109, 4, iiq.height},          {0x10A, 4, iiq.left},
      {0x10B, 4, iiq.top},        {0x10C, 4, picture_width},       {0x10D, 4, picture_height},
      {0x10E, 4, iiq.format},     {0x10F, static_cast<std::uint32_t>(data.size()), 0},
      {0x112, 4, std::uint32_t{iiq.key_b} << 16 | iiq.key_a},  {0x21D, 4, iiq.black}};
  const bool calibrated = !iiq.calibration.empty();
  if (calibrated) {
    // A set length changes only what the entry claims; the block is still written whole.
    const auto length = iiq.calibration_length >= 0 ? static_cast<std::uint32_t>(iiq.calibration_length)
                                                    : static_cast<std::uint32_t>(iiq.calibration.size());
    entries.push_back({0x110, length, 0});
  }
  if (compressed) entries.push_back({0x21C, static_cast<std::uint32_t>(4 * row_offsets.size()), 0});
  // Four words stand before the directory, so this has to follow any change to them.
  constexpr std::size_t kDirectory = 16;
  Bytes file = {'I', 'I', 'I', 'I'};
  push32(file, 0x52617700);  // "Raw" after a byte
  push32(file, kDirectory);
  push32(file, 0);
  push32(file, static_cast<std::uint32_t>(entries.size()));
  push32(file, 0);
  // 24: the 16 bytes before the directory, then its count and a zero.
  const std::size_t first_entry = file.size();
  for (const auto &[tag, length, value] : entries) {
    push32(file, tag);
    push32(file, 4);
    push32(file, length);
    push32(file, value);
  }
  // The entries that point into the file, pointed where their data go.
  const auto point = [&](std::uint32_t tag, std::size_t at) {
    // The value is the entry's fourth word: the data's entry is the eighth, so its offset goes to
    // 24 + 16 * 7 + 12 = 148. A tag without an entry changes nothing.
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i][0] == tag) store32(file, first_entry + 16 * i + 12, static_cast<std::uint32_t>(at));
  };
  if (calibrated) {
    point(0x110, file.size());
    file.insert(file.end(), iiq.calibration.begin(), iiq.calibration.end());
  }
  if (compressed) {
    point(0x21C, file.size());
    // These count from the start of the data, not of the file.
    for (std::uint32_t offset : row_offsets) push32(file, offset);
  }
  point(0x10F, file.size());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

Bytes phase_one_iiq_of_header(Bytes header, const std::vector<std::uint16_t> &samples) {
  // The mark may come a little way in, after bytes of another header, so it is looked for in the
  // first 32.
  const auto magic = std::string_view(reinterpret_cast<const char *>(header.data()), std::min<std::size_t>(header.size(), 32));
  const std::size_t base = magic.find("IIII");
  if (base == std::string_view::npos) throw std::invalid_argument("phase_one_iiq_of_header: no back's header");
  // Offsets in the directory count from the mark at `base`, not from the first byte.
  const std::size_t directory = base + load32(header, base + 8);
  const std::uint32_t count = load32(header, directory);
  std::uint32_t width = 0, height = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = directory + 8 + 16 * i;
    // A size without an entry stays 0, and the row coder then rejects any samples given.
    if (load32(header, at) == 0x108) width = load32(header, at + 12);
    if (load32(header, at) == 0x109) height = load32(header, at + 12);
  }
  std::vector<std::uint32_t> row_offsets;
  const Bytes data = phase_one_compressed_rows(samples, width, height, row_offsets);
  Bytes rows;
  for (std::uint32_t offset : row_offsets) push32(rows, offset);
  const Bytes column_black(4 * std::size_t{height}, 0), row_black(4 * std::size_t{width}, 0);
  // The directory is read from `header` while the changes go to this copy.
  Bytes file = header;
  const auto append = [&](std::uint32_t tag, const Bytes &bytes) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = directory + 8 + 16 * i;
      if (load32(header, at) != tag) continue;
      store32(file, at + 8, static_cast<std::uint32_t>(bytes.size()));
      // Set before the bytes go in, while the file's end is still their start: with the mark at 12
      // and 1012 bytes so far, the entry gets 1000. The bytes are added even when no entry has the
      // tag.
      store32(file, at + 12, static_cast<std::uint32_t>(file.size() - base));
    }
    file.insert(file.end(), bytes.begin(), bytes.end());
  };
  append(0x21C, rows);
  append(0x223, column_black);
  append(0x225, row_black);
  append(0x10F, data);
  return file;
}

}  // namespace korvel::synthetic
