#include "lossless_jpeg_frame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace korvel {
namespace {

// A Huffman table as a lookup of the next 16 bits: the code's length in the
// high byte and its symbol in the low one; 0 where no code begins.
using HuffmanLookup = std::vector<std::uint16_t>;

// The table of a DHT's 16 counts and its symbols at `at`; none when it
// runs past `end` or its codes do not fit in 16 bits.
std::optional<HuffmanLookup> huffman_lookup(std::span<const std::uint8_t> piece, std::size_t &at, std::size_t end) {
  if (end - at < 16) return std::nullopt;
  const std::size_t counts = at;
  at += 16;
  HuffmanLookup lookup(1u << 16, 0);
  std::uint32_t code = 0;
  for (unsigned length = 1; length <= 16; ++length, code <<= 1) {
    for (unsigned n = 0; n < piece[counts + length - 1]; ++n, ++code) {
      if (at == end || code >= (1u << length)) return std::nullopt;
      const std::uint32_t first = code << (16 - length), span = 1u << (16 - length);
      for (std::uint32_t i = 0; i < span; ++i) lookup[first + i] = static_cast<std::uint16_t>(length << 8 | piece[at]);
      ++at;
    }
  }
  return lookup;
}

// The entropy-coded bits, as the decoder reads them: a byte FF followed by
// 00 is the byte FF; FF followed by anything else is a marker, where the
// data end.
class Bits {
 public:
  Bits(std::span<const std::uint8_t> piece, std::size_t at) : piece_(piece), at_(at) {}

  // The next 16 bits, zeros past the end of the data.
  std::uint32_t peek16() {
    if (count_ < 16) fill();
    if (count_ >= 16) return static_cast<std::uint32_t>(held_ >> (count_ - 16)) & 0xFFFF;
    return static_cast<std::uint32_t>(held_ << (16 - count_)) & 0xFFFF;
  }
  // Takes `n` bits (32 at the most); false when the data hold fewer. Only
  // the low `count_` bits of `held_` are the data's.
  bool take(unsigned n) {
    if (n > count_) {
      fill();
      if (n > count_) return false;
    }
    count_ -= n;
    return true;
  }
  // A restart: the bits held are dropped, and a restart marker must follow.
  bool restart() {
    held_ = 0;
    count_ = 0;
    if (piece_.size() - at_ < 2 || piece_[at_] != 0xFF || (piece_[at_ + 1] & 0xF8) != 0xD0) return false;
    at_ += 2;
    ended_ = false;
    return true;
  }
  // Whether no more than the padding of the last byte is left of the data,
  // and an end of image follows them.
  bool at_end_of_image() {
    fill();
    return ended_ && count_ < 8 && piece_.size() - at_ >= 2 && piece_[at_ + 1] == 0xD9;
  }

 private:
  void fill() {
    while (!ended_ && count_ <= 56) {
      if (at_ == piece_.size()) {
        ended_ = true;
        break;
      }
      std::uint8_t byte = piece_[at_];
      if (byte == 0xFF) {
        if (at_ + 1 == piece_.size() || piece_[at_ + 1] != 0x00) {
          ended_ = true;  // a marker, left in place
          break;
        }
        ++at_;
      }
      ++at_;
      held_ = (held_ << 8) | byte;
      count_ += 8;
    }
  }

  std::span<const std::uint8_t> piece_;
  std::size_t at_;
  std::uint64_t held_ = 0;
  unsigned count_ = 0;
  bool ended_ = false;
};

// What the markers up to the scan declare, as the decoder reads them.
struct FrameHeader {
  LosslessJpegFrame frame;
  bool one_sample_each = true;  // every component one sample per pixel
  unsigned restart_interval = 0;
  // The decoder's tables by index: DC tables 0 to 3, each component taking
  // the one of its own index or, when that is missing, the nearest before.
  std::array<std::shared_ptr<HuffmanLookup>, 6> tables;
  std::size_t scan_data = 0;  // where the entropy-coded data start
};

std::optional<FrameHeader> frame_header(std::span<const std::uint8_t> piece) {
  if (piece.size() < 2 || piece[0] != 0xFF || piece[1] != 0xD8) return std::nullopt;
  FrameHeader header;
  LosslessJpegFrame &frame = header.frame;
  int precision = 0;
  unsigned predictor = 0;
  auto &tables = header.tables;
  std::size_t at = 2;
  for (bool scan = false; !scan;) {
    if (piece.size() - at < 4 || piece[at] != 0xFF || piece[at + 1] == 0x00 || piece[at + 1] == 0xFF)
      return std::nullopt;
    const std::uint8_t marker = piece[at + 1];
    const std::size_t length = std::size_t{piece[at + 2]} << 8 | piece[at + 3];
    if (length < 2 || piece.size() - at - 2 < length) return std::nullopt;
    const std::size_t begin = at + 4, end = at + 2 + length;
    const auto byte = [&](std::size_t i) { return begin + i < end ? piece[begin + i] : -1; };
    switch (marker) {
      case 0xC3: {  // lossless frame
        if (frame.components != 0 || length < 8) return std::nullopt;
        precision = byte(0);
        frame.bits = static_cast<std::uint32_t>(precision);
        frame.height = static_cast<std::uint32_t>(byte(1) << 8 | byte(2));
        frame.width = static_cast<std::uint32_t>(byte(3) << 8 | byte(4));
        frame.components = static_cast<std::uint32_t>(byte(5));
        if (length != 8 + 3 * std::size_t{frame.components}) return std::nullopt;
        frame.first_sampling = static_cast<std::uint8_t>(byte(7));
        for (std::uint32_t c = 0; c < frame.components; ++c)
          if (byte(7 + 3 * c) != 0x11) header.one_sample_each = false;
        break;
      }
      case 0xC4:  // Huffman tables
        for (std::size_t t = begin; t < end;) {
          const std::uint8_t index = piece[t++];
          if (index > 3 && (index < 16 || index > 19)) return std::nullopt;
          std::optional<HuffmanLookup> lookup = huffman_lookup(piece, t, end);
          if (!lookup) return std::nullopt;
          if (index < tables.size()) tables[index] = std::make_shared<HuffmanLookup>(std::move(*lookup));
        }
        break;
      case 0xDD:  // restart interval
        if (length != 4) return std::nullopt;
        header.restart_interval = static_cast<unsigned>(byte(0) << 8 | byte(1));
        if (header.restart_interval == 0) return std::nullopt;
        break;
      case 0xDA: {  // the scan
        const int components = byte(0);
        if (components < 1 || length != 6 + 2 * std::size_t(components)) return std::nullopt;
        predictor = static_cast<unsigned>(byte(1 + 2 * components));
        precision -= byte(3 + 2 * components) & 15;  // the point transform
        if (static_cast<std::uint32_t>(components) != frame.components) return std::nullopt;
        scan = true;
        break;
      }
      default:
        // Other frames (lossy, hierarchical, arithmetic) the decoder does
        // not read as a DNG's; an end of image before the scan is no data.
        if ((marker >= 0xC0 && marker <= 0xCF) || marker == 0xD9) return std::nullopt;
    }
    at = end;
  }
  if (precision < 1 || precision > 16 || frame.width == 0 || frame.height == 0 || frame.components > 6 ||
      predictor < 1 || predictor > 7 || !tables[0])
    return std::nullopt;
  header.scan_data = at;
  return header;
}

}  // namespace

std::optional<LosslessJpegFrame> lossless_jpeg_frame_header(std::span<const std::uint8_t> piece) {
  const std::optional<FrameHeader> header = frame_header(piece);
  if (!header) return std::nullopt;
  return header->frame;
}

std::optional<LosslessJpegFrame> lossless_jpeg_frame_header_at(const RawFile &file, std::uint64_t at) {
  // A frame's header, its Huffman tables and its scan's, take a few
  // hundred bytes; a header longer than this is no camera's.
  constexpr std::uint64_t kMostHeaderBytes = 1 << 16;
  if (at >= file.size()) return std::nullopt;
  return lossless_jpeg_frame_header(file.bytes(at, std::min<std::uint64_t>(file.size() - at, kMostHeaderBytes)));
}

std::optional<LosslessJpegFrame> lossless_jpeg_frame(std::span<const std::uint8_t> piece,
                                                     const std::function<bool(const LosslessJpegFrame &)> &fits) {
  std::optional<FrameHeader> header = frame_header(piece);
  // One sample per component and pixel, as the frames are decoded here.
  if (!header || !header->one_sample_each || (fits && !fits(header->frame))) return std::nullopt;
  const LosslessJpegFrame &frame = header->frame;
  const unsigned restart_interval = header->restart_interval;
  auto &tables = header->tables;
  for (std::size_t c = 1; c < tables.size(); ++c)
    if (!tables[c]) tables[c] = tables[c - 1];

  Bits bits(piece, header->scan_data);
  for (std::uint32_t row = 0; row < frame.height; ++row) {
    if (restart_interval != 0 && row > 0 && std::uint64_t{row} * frame.width % restart_interval == 0 &&
        !bits.restart())
      return std::nullopt;
    for (std::uint32_t column = 0; column < frame.width; ++column)
      for (std::uint32_t c = 0; c < frame.components; ++c) {
        const std::uint16_t code = (*tables[c])[bits.peek16()];
        const unsigned length = code >> 8, extra = code & 0xFF;
        // A difference of 16 bits is -32768 and takes no bits of its own.
        if (length == 0 || extra > 16 || !bits.take(length + (extra == 16 ? 0 : extra))) return std::nullopt;
      }
  }
  LosslessJpegFrame whole = frame;
  whole.ends_at_end_of_image = bits.at_end_of_image();
  return whole;
}

}  // namespace korvel
