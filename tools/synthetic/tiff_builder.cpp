/*
 * Collects directory entries as ready-made little-endian bytes and lays them out as the start of a
 * TIFF file. The typed adders encode their values and pass them to one common `add`. The public
 * head functions differ only in the tags and piece sizes they hand to `head_of`, which does the
 * layout. That works on a copy of the entries, so a builder can produce several heads. The caller
 * appends the sample bytes directly after the returned block, because the piece offsets count on
 * it.
 */
#include "tiff_builder.h"

#include <algorithm>
#include <stdexcept>

namespace korvel::synthetic {
namespace {

void put16(std::vector<std::uint8_t> &out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kTileOffsets = 324;
constexpr std::uint16_t kTileByteCounts = 325;

}  // namespace

// A tag added again replaces its earlier entry, so the last call wins. The order of calls is
// otherwise free, since `head_of` sorts.
void TiffBuilder::add(std::uint16_t tag, TiffType type, std::uint32_t count, std::vector<std::uint8_t> value) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.tag == tag; }),
                 entries_.end());
  entries_.push_back(Entry{tag, type, count, std::move(value)});
}

void TiffBuilder::add_bytes(std::uint16_t tag, std::vector<std::uint8_t> values) {
  // Taken before the move: the order in which arguments are evaluated is not fixed, and a
  // moved-from vector may already be empty.
  auto count = static_cast<std::uint32_t>(values.size());
  add(tag, TiffType::byte, count, std::move(values));
}

void TiffBuilder::add_ascii(std::uint16_t tag, const std::string &text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The NUL is part of the count, so a four-letter text counts 5 and no longer fits inside its
  // entry.
  bytes.push_back(0);
  auto count = static_cast<std::uint32_t>(bytes.size());
  add(tag, TiffType::ascii, count, std::move(bytes));
}

void TiffBuilder::add_shorts(std::uint16_t tag, const std::vector<std::uint16_t> &values) {
  std::vector<std::uint8_t> bytes;
  for (auto v : values) put16(bytes, v);
  add(tag, TiffType::short_, static_cast<std::uint32_t>(values.size()), std::move(bytes));
}

void TiffBuilder::add_longs(std::uint16_t tag, const std::vector<std::uint32_t> &values) {
  std::vector<std::uint8_t> bytes;
  for (auto v : values) put32(bytes, v);
  add(tag, TiffType::long_, static_cast<std::uint32_t>(values.size()), std::move(bytes));
}

// The count is of pairs, not numbers. Each pair takes eight bytes, so even a single one is stored
// outside its entry.
void TiffBuilder::add_rationals(std::uint16_t tag,
                                const std::vector<std::pair<std::uint32_t, std::uint32_t>> &values) {
  std::vector<std::uint8_t> bytes;
  for (auto [n, d] : values) put32(bytes, n), put32(bytes, d);
  add(tag, TiffType::rational, static_cast<std::uint32_t>(values.size()), std::move(bytes));
}

void TiffBuilder::add_srationals(std::uint16_t tag,
                                 const std::vector<std::pair<std::int32_t, std::int32_t>> &values) {
  std::vector<std::uint8_t> bytes;
  // The cast keeps the two's complement bits: -1 is written as FF FF FF FF.
  for (auto [n, d] : values) put32(bytes, static_cast<std::uint32_t>(n)), put32(bytes, static_cast<std::uint32_t>(d));
  add(tag, TiffType::srational, static_cast<std::uint32_t>(values.size()), std::move(bytes));
}

void TiffBuilder::add_placed(std::uint16_t tag, TiffType type, std::uint32_t count, std::uint32_t offset) {
  std::vector<std::uint8_t> bytes;
  put32(bytes, offset);
  add(tag, type, count, std::move(bytes));
  // `add` has just put the entry at the back. The mark makes `head_of` write these four bytes as
  // they are, whatever the count says.
  entries_.back().placed = true;
}

std::vector<std::uint8_t> TiffBuilder::head(std::uint64_t strip_bytes) const {
  return head_of(kStripOffsets, kStripByteCounts, {strip_bytes});
}

std::vector<std::uint8_t> TiffBuilder::head_tiled(std::uint64_t tile_bytes, std::uint32_t tiles) const {
  return head_of(kTileOffsets, kTileByteCounts, std::vector<std::uint64_t>(tiles, tile_bytes));
}

std::vector<std::uint8_t> TiffBuilder::head_pieces(bool tiled, const std::vector<std::uint64_t> &piece_bytes) const {
  return tiled ? head_of(kTileOffsets, kTileByteCounts, piece_bytes)
               : head_of(kStripOffsets, kStripByteCounts, piece_bytes);
}

std::vector<std::uint8_t> TiffBuilder::head_of(std::uint16_t offsets_tag, std::uint16_t counts_tag,
                                               const std::vector<std::uint64_t> &piece_bytes) const {
  const auto pieces = static_cast<std::uint32_t>(piece_bytes.size());
  std::uint64_t total = 0;
  for (std::uint64_t bytes : piece_bytes) total += bytes;
  // Offsets and counts are 32-bit fields. A sum within this limit also means that each size
  // survives the narrowing below.
  if (total > 0xFFFFFFFFull) throw std::length_error("samples too large for TIFF");
  std::vector<Entry> entries = entries_;
  // Placeholders, filled in once the block's length is known.
  entries.push_back(Entry{offsets_tag, TiffType::long_, pieces, std::vector<std::uint8_t>(4 * std::size_t{pieces}, 0)});
  std::vector<std::uint8_t> count_bytes;
  for (std::uint64_t bytes : piece_bytes) put32(count_bytes, static_cast<std::uint32_t>(bytes));
  entries.push_back(Entry{counts_tag, TiffType::long_, pieces, count_bytes});
  // TIFF wants the entries in ascending tag order, and the two piece tags were only just appended.
  std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });

  // A two-byte entry count, twelve bytes per entry and the four-byte link: three entries take 42
  // bytes, so the outside values begin at byte 50.
  const std::size_t directory_size = 2 + 12 * entries.size() + 4;
  std::size_t extra_offset = 8 + directory_size;
  std::vector<std::uint8_t> extra;
  std::vector<std::uint32_t> offsets(entries.size(), 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Such entries carry their own four bytes, and their slot in `offsets` stays 0, unused.
    if (entries[i].value.size() <= 4 || entries[i].placed) continue;
    if ((extra_offset + extra.size()) % 2) extra.push_back(0);  // values start on a word boundary
    offsets[i] = static_cast<std::uint32_t>(extra_offset + extra.size());
    extra.insert(extra.end(), entries[i].value.begin(), entries[i].value.end());
  }
  // The data starts on an even byte too.
  if ((extra_offset + extra.size()) % 2) extra.push_back(0);
  const auto data_offset = static_cast<std::uint32_t>(extra_offset + extra.size());
  // The pieces' offsets: inline for one piece, in the values after the
  // directory for more.
  std::vector<std::uint8_t> piece_offsets;
  // Running sum of the sizes: pieces of 100 and 50 bytes with data at 200 get the offsets 200 and
  // 300.
  for (std::uint64_t i = 0, at = data_offset; i < pieces; at += piece_bytes[i++])
    put32(piece_offsets, static_cast<std::uint32_t>(at));
  // Two or more offsets take at least eight bytes, so their placeholder lies in `extra`.
  // Subtracting `extra_offset` turns the file offset into an index there. The sizes match, so
  // nothing moves.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].tag == offsets_tag && pieces > 1)
      std::copy(piece_offsets.begin(), piece_offsets.end(), extra.begin() + (offsets[i] - extra_offset));

  std::vector<std::uint8_t> out = {'I', 'I'};
  put16(out, 42);
  put32(out, 8);
  put16(out, static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry &e = entries[i];
    put16(out, e.tag);
    put16(out, static_cast<std::uint16_t>(e.type));
    put32(out, e.count);
    // A single piece's placeholder is only four bytes and never went to `extra`, so the real
    // offset goes straight into the entry.
    if (e.tag == offsets_tag && pieces == 1) {
      put32(out, data_offset);
    } else if (e.value.size() <= 4 || e.placed) {
      // Short values sit at the front of the field with zeros behind: a single 16-bit 14 becomes
      // 0E 00 00 00.
      std::uint8_t inline_value[4] = {0, 0, 0, 0};
      std::copy(e.value.begin(), e.value.end(), inline_value);
      out.insert(out.end(), inline_value, inline_value + 4);
    } else {
      put32(out, offsets[i]);
    }
  }
  put32(out, next_);
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

}  // namespace korvel::synthetic
