/*
 * Encodes samples as a lossless JPEG stream with one Huffman table for all components. Once the
 * arguments are checked, the table, frame and scan headers are written, then each sample is
 * predicted from an earlier one and its difference stored as a category code and extra bits.
 * Headers and bits are appended to the same vector, so the headers must be complete before the
 * first bit and the bits finished before the end marker.
 */
#include "lossless_jpeg.h"

#include <stdexcept>

namespace korvel::synthetic {
namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t> &out) : out_(out) {}
  void put(std::uint32_t bits, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
      byte_ = static_cast<std::uint8_t>(byte_ << 1 | ((bits >> i) & 1));
      if (++held_ == 8) flush_byte();
    }
  }
  // The last byte padded with ones, as JPEG pads.
  void finish() {
    while (held_ != 0) put(1, 1);
  }

 private:
  void flush_byte() {
    out_.push_back(byte_);
    // A zero after a data byte of 0xFF keeps a decoder from taking it for the start of a marker.
    if (byte_ == 0xFF) out_.push_back(0x00);
    byte_ = 0;
    held_ = 0;
  }
  std::vector<std::uint8_t> &out_;
  std::uint8_t byte_ = 0;
  unsigned held_ = 0;
};

void marker(std::vector<std::uint8_t> &out, std::uint8_t code, const std::vector<std::uint8_t> &payload) {
  out.push_back(0xFF);
  out.push_back(code);
  // The length counts its own two bytes but not the marker's: the 34-byte table payload gives 36.
  const std::size_t length = payload.size() + 2;
  out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

std::vector<std::uint8_t> lossless_jpeg(const std::vector<std::uint16_t> &samples, std::uint32_t columns,
                                        std::uint32_t rows, std::uint32_t components, unsigned precision,
                                        std::uint8_t first_sampling) {
  // The high four bits count lumas across a unit, the low four down: 0x21 with three components
  // gives 2 lumas and 4 samples a unit.
  const std::uint32_t across = first_sampling >> 4, down = first_sampling & 15u;
  const std::uint32_t lumas = across * down, per_unit = lumas + components - 1;
  // The lumas test must come before the remainders, as it catches a zero across or down that they
  // would divide by.
  if (components == 0 || lumas == 0 || columns % across != 0 || rows % down != 0)
    throw std::invalid_argument("lossless_jpeg: a sampling the frame cannot be cut into");
  const std::uint32_t units = columns / across, unit_rows = rows / down;
  if (samples.size() != std::size_t{units} * unit_rows * per_unit || precision < 2 || precision > 16)
    throw std::invalid_argument("lossless_jpeg: samples do not match the frame");
  std::vector<std::uint8_t> out = {0xFF, 0xD8};
  // Difference categories 0 to 16, each a five-bit code: the category's number.
  std::vector<std::uint8_t> table = {0x00};
  for (unsigned length = 1; length <= 16; ++length) table.push_back(length == 5 ? 17 : 0);
  // Codes of one length are handed out in the order listed, so rising order is what lets the scan
  // write a category as its own code.
  for (std::uint8_t category = 0; category <= 16; ++category) table.push_back(category);
  marker(out, 0xC4, table);
  std::vector<std::uint8_t> frame = {static_cast<std::uint8_t>(precision), static_cast<std::uint8_t>(rows >> 8),
                                     static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(columns >> 8),
                                     static_cast<std::uint8_t>(columns), static_cast<std::uint8_t>(components)};
  for (std::uint32_t c = 0; c < components; ++c)
    frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1), c == 0 ? first_sampling : std::uint8_t{0x11}, 0});
  marker(out, 0xC3, frame);
  std::vector<std::uint8_t> scan = {static_cast<std::uint8_t>(components)};
  for (std::uint32_t c = 0; c < components; ++c) scan.insert(scan.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
  scan.insert(scan.end(), {1, 0, 0});  // predictor 1 (the sample on the left), no point transform
  marker(out, 0xDA, scan);

  BitWriter bits(out);
  const auto at = [&](std::uint32_t y, std::uint32_t x, std::uint32_t c) {
    return static_cast<int>(samples[(std::size_t{y} * units + x) * per_unit + c]);
  };
  for (std::uint32_t y = 0; y < unit_rows; ++y)
    for (std::uint32_t x = 0; x < units; ++x)
      for (std::uint32_t c = 0; c < per_unit; ++c) {
        // A unit's later lumas predict from the luma before, its first from
        // the last of the unit before; the first of a row from the row
        // above, the first row's from the middle of the range.
        const int prediction = c > 0 && c < lumas ? at(y, x, c - 1)
                               : x > 0            ? at(y, x - 1, c < lumas ? lumas - 1 : c)
                               : y > 0            ? at(y - 1, 0, c)
                                                  : 1 << (precision - 1);
        // Differences wrap at 16 bits, so 65535 predicted from 0 is stored as -1 and needs one
        // extra bit instead of sixteen.
        const auto difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(at(y, x, c) - prediction));
        unsigned category = 0;
        for (int magnitude = difference < 0 ? -difference : difference; magnitude != 0; magnitude >>= 1) ++category;
        bits.put(category, 5);
        if (category == 16) continue;  // -32768, which takes no bits
        // Negative values are stored one lower so that their top bit is 0: in category 3, 5 is
        // written as 101 and -5 as 010. Category 0 writes no extra bits.
        const int value = difference < 0 ? difference - 1 : difference;
        bits.put(static_cast<std::uint32_t>(value) & ((1u << category) - 1), category);
      }
  // Without this, up to seven bits still held in the writer would be lost.
  bits.finish();
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace korvel::synthetic
