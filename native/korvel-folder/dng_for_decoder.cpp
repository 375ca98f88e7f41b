#include "dng_for_decoder.h"

#include <algorithm>
#include <array>

#include "cfa_pattern.h"
#include "failure.h"
#include "tiff_tags.h"

namespace korvel {
namespace {

using namespace tiff;

using Entry = std::array<std::uint8_t, 12>;

struct Tail;

// Numbers in the file's own byte order.
struct Order {
  bool big;
  std::uint32_t get(const std::uint8_t *at, int size) const {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | at[big ? i : size - 1 - i];
    return v;
  }
  void put(std::uint8_t *at, std::uint32_t v, int size) const {
    for (int i = 0; i < size; ++i) at[big ? size - 1 - i : i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  Entry long_entry(std::uint16_t tag, std::uint32_t value) const { return entry(tag, kLong, 1, value); }
  // An entry of the four BYTEs `values`, held in the entry.
  Entry byte_entry(std::uint16_t tag, std::array<std::uint8_t, 4> values) const {
    Entry e = entry(tag, kByte, 4, 0);
    std::copy(values.begin(), values.end(), e.begin() + 8);
    return e;
  }
  // An entry of LONGs `values`, written into `tail` when they do not fit in
  // the entry.
  Entry long_entry(std::uint16_t tag, const std::vector<std::uint64_t> &values, Tail &tail) const;
  // An entry of SHORTs or LONGs (`type`) `values`, those that do not fit in
  // the entry written into `tail`.
  Entry entry_of(std::uint16_t tag, std::uint16_t type, const std::vector<std::uint32_t> &values, Tail &tail) const;

 private:
  Entry entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) const {
    Entry e{};
    put(e.data(), tag, 2);
    put(e.data() + 2, type, 2);
    put(e.data() + 4, count, 4);
    put(e.data() + 8, value, 4);
    return e;
  }
};

// Bytes after the file's bytes the decoder is given (`file_size` of them),
// each at the offset it has in the file the decoder reads.
struct Tail {
  std::uint64_t file_size;
  const std::string &where;
  std::vector<std::uint8_t> bytes;
  // Room for `count` bytes on a word boundary; returns where they begin.
  std::uint64_t add(std::uint64_t count) {
    const std::uint64_t at = (file_size + bytes.size() + 1) / 2 * 2;
    if (at + count > 0xFFFFFFFFu) throw Failure(where + ": the raw image is too large for its file");
    bytes.resize(at + count - file_size, 0);
    return at;
  }
  std::uint8_t *at(std::uint64_t offset) { return bytes.data() + (offset - file_size); }
};

Entry Order::long_entry(std::uint16_t tag, const std::vector<std::uint64_t> &values, Tail &tail) const {
  return entry_of(tag, kLong, std::vector<std::uint32_t>(values.begin(), values.end()), tail);
}

Entry Order::entry_of(std::uint16_t tag, std::uint16_t type, const std::vector<std::uint32_t> &values,
                      Tail &tail) const {
  const int size = type == kShort ? 2 : 4;
  Entry e = entry(tag, type, static_cast<std::uint32_t>(values.size()), 0);
  std::uint8_t *at = e.data() + 8;
  if (size * values.size() > 4) {
    const std::uint64_t offset = tail.add(size * values.size());
    put(at, static_cast<std::uint32_t>(offset), 4);
    at = tail.at(offset);
  }
  for (std::size_t i = 0; i < values.size(); ++i) put(at + size * i, values[i], size);
  return e;
}

bool is_piece_tag(std::uint16_t tag) {
  return tag == kTileWidth || tag == kTileLength || tag == kTileOffsets || tag == kTileByteCounts ||
         tag == kStripOffsets || tag == kRowsPerStrip || tag == kStripByteCounts;
}

// The samples of the tiles of `layout` gathered into one strip in `tail`;
// the strip's entries in `entries` in place of the tiles'.
void gather_tiles(const RawFile &file, Tail &tail, const RawLayout &layout, const std::string &where,
                  std::vector<Entry> &entries) {
  const Order order{layout.big_endian};
  const std::uint64_t file_size = file.size();

  // Each tile row lands whole in the strip's row at a byte boundary, which
  // holds for every tile width TIFF allows (a multiple of 16 columns).
  const std::uint64_t tile_row = layout.row_bytes(layout.piece_width), strip_row = layout.row_bytes(layout.width);
  if ((std::uint64_t{layout.piece_width} * layout.samples * layout.bits) % 8 != 0)
    throw Failure(where + ": tiles of " + std::to_string(layout.piece_width) + " columns do not end on a byte");
  const std::uint64_t strip_size = strip_row * layout.height;
  // The tiles cover the image once each, so the strip is no larger than
  // they are; a larger one is tiles that overlap.
  if (strip_size > file_size) throw Failure(where + ": the raw image's tiles overlap");

  const std::uint64_t strip_at = tail.add(strip_size);
  const std::uint64_t across = (std::uint64_t{layout.width} + layout.piece_width - 1) / layout.piece_width;
  for (std::size_t t = 0; t < layout.offsets.size(); ++t) {
    const std::uint64_t x0 = t % across * layout.piece_width, y0 = t / across * layout.piece_length;
    const std::uint64_t at = layout.row_bytes(x0);
    const std::uint64_t length = std::min(tile_row, strip_row - at);
    const std::uint64_t rows = std::min<std::uint64_t>(layout.piece_length, layout.height - y0);
    KORVEL_CHECK(layout.offsets[t] + rows * tile_row <= file_size);
    for (std::uint64_t r = 0; r < rows; ++r)
      file.read(layout.offsets[t] + r * tile_row, {tail.at(strip_at + (y0 + r) * strip_row + at), length});
  }

  std::erase_if(entries, [&](const Entry &e) { return is_piece_tag(static_cast<std::uint16_t>(order.get(e.data(), 2))); });
  entries.push_back(order.long_entry(kStripOffsets, static_cast<std::uint32_t>(strip_at)));
  entries.push_back(order.long_entry(kRowsPerStrip, layout.height));
  entries.push_back(order.long_entry(kStripByteCounts, static_cast<std::uint32_t>(strip_size)));
}

// The sizes the decoder reads: at least 22 photosites or pixels a side of
// the active area (the whole image where the file sets none), and at most
// 64000 a side of the whole image. It refuses any other as "Unsupported
// file format or not RAW file", which says nothing of what is wrong.
constexpr std::uint64_t kDecoderLeast = 22, kDecoderMost = 64000;
constexpr std::uint16_t kPhotometricOfAMosaic = 32803;

void refuse_unless_decoder_size(const RawLayout &layout, const std::string &where) {
  const bool mosaic = layout.photometric == kPhotometricOfAMosaic;
  const std::string what = !mosaic ? "a linear raw"
                           : CfaPattern::of(layout).kind() == CfaPattern::Kind::xtrans ? "an X-Trans mosaic"
                                                                                          : "a Bayer mosaic";
  const auto size = [](std::uint64_t w, std::uint64_t h) { return std::to_string(w) + " x " + std::to_string(h); };
  const std::string of = what + " of " + size(layout.width, layout.height) + (mosaic ? " photosites" : " pixels");
  const std::vector<std::uint64_t> &area = layout.active_area;
  const bool cropped = area.size() == 4 && (area[3] - area[1] != layout.width || area[2] - area[0] != layout.height);
  const std::uint64_t width = cropped ? area[3] - area[1] : layout.width;
  const std::uint64_t height = cropped ? area[2] - area[0] : layout.height;
  if (width < kDecoderLeast || height < kDecoderLeast)
    throw Failure(where + ": " + of + (cropped ? " whose active area is " + size(width, height) : "") +
                  ", smaller than the decoder reads (it needs at least " + size(kDecoderLeast, kDecoderLeast) + ")");
  if (layout.width > kDecoderMost || layout.height > kDecoderMost)
    throw Failure(where + ": " + of + ", larger than the decoder reads (it takes at most " +
                  size(kDecoderMost, kDecoderMost) + ")");
}

// Tags the decoder takes for where the raw data lie, in place of the
// strips or tiles the road judged: a JPEG thumbnail's offset and length,
// and another format's raw offset and size.
bool is_other_data_tag(std::uint16_t tag) { return tag == 513 || tag == 514 || tag == 61447 || tag == 61448; }

}  // namespace

DngForDecoder dng_for_decoder(const RawFile &file, const RawLayout &layout, const std::string &where) {
  refuse_unless_decoder_size(layout, where);
  const Order order{layout.big_endian};
  std::vector<Entry> entries;
  for (const TiffDirectory::Entry &e : layout.decoder_entries) {
    if (is_other_data_tag(e.tag)) continue;
    KORVEL_CHECK(e.at + 12 <= file.size());
    Entry entry;
    file.read(e.at, entry);
    entries.push_back(entry);
  }
  // The version the road reads the directory as, as the decoder knows it.
  if (!layout.names_dng_version) entries.push_back(order.byte_entry(kDngVersion, {1, 4, 0, 0}));
  // What the decoder reads of the file ends with the last of the header,
  // the directory and its values, the decoder's entries and their values,
  // and the pieces (all of them inside the file, as the check found).
  std::uint64_t end = 8;
  for (const auto &[start, stop] : layout.reserved) end = std::max(end, stop);
  for (const TiffDirectory::Entry &e : layout.decoder_entries) end = std::max({end, e.at + 12, e.values + e.size});
  for (std::size_t i = 0; i < layout.offsets.size(); ++i)
    end = std::max(end, layout.offsets[i] + layout.byte_counts[i]);
  Tail tail{std::min(end, file.size()), where, {}};
  if (const auto cfa = reduced_cfa_entries(layout, [&](std::span<const std::uint8_t> values) {
        const std::uint64_t at = tail.add(values.size());
        std::copy(values.begin(), values.end(), tail.at(at));
        return static_cast<std::uint32_t>(at);
      });
      !cfa.empty()) {
    std::erase_if(entries, [&](const Entry &e) {
      const auto tag = static_cast<std::uint16_t>(order.get(e.data(), 2));
      return tag == kCfaRepeatPatternDim || tag == kCfaPattern || tag == kCfaPlaneColor;
    });
    entries.insert(entries.end(), cfa.begin(), cfa.end());
  }
  // The levels as the road judged them, in place of the file's, which the
  // decoder would read its own way (see raw_levels.h).
  std::erase_if(entries,
                [&](const Entry &e) { return RawLevels::replaces(static_cast<std::uint16_t>(order.get(e.data(), 2))); });
  for (const RawLevels::DecoderEntry &e : layout.levels.decoder_entries())
    entries.push_back(order.entry_of(e.tag, e.type, e.values, tail));
  if (layout.tiled && layout.compression == 1) gather_tiles(file, tail, layout, where, entries);
  // The decoder reads the first of several JPEG strips only, and JPEG
  // tiles each from its own offset: the strips go to it as tiles as wide
  // as the image.
  if (!layout.tiled && layout.compression != 1 && layout.offsets.size() > 1) {
    std::erase_if(entries, [&](const Entry &e) { return is_piece_tag(static_cast<std::uint16_t>(order.get(e.data(), 2))); });
    entries.push_back(order.long_entry(kTileWidth, layout.width));
    entries.push_back(order.long_entry(kTileLength, layout.piece_length));
    entries.push_back(order.long_entry(kTileOffsets, layout.offsets, tail));
    entries.push_back(order.long_entry(kTileByteCounts, layout.byte_counts, tail));
  }

  // The directory follows on a word boundary, its entries in tag order and
  // no directory after it.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry &a, const Entry &b) { return order.get(a.data(), 2) < order.get(b.data(), 2); });
  if (entries.size() > 0xFFFF) throw Failure(where + ": the raw image's directory has too many entries");
  const std::uint64_t directory = tail.add(2 + 12 * entries.size() + 4);
  order.put(tail.at(directory), static_cast<std::uint32_t>(entries.size()), 2);
  for (std::size_t i = 0; i < entries.size(); ++i)
    std::copy(entries[i].begin(), entries[i].end(), tail.at(directory + 2 + 12 * i));
  DngForDecoder out;
  order.put(out.first_directory.data(), static_cast<std::uint32_t>(directory), 4);
  out.file_bytes = tail.file_size;
  out.tail = std::move(tail.bytes);
  return out;
}

}  // namespace korvel
