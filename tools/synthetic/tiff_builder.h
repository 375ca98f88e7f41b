// A small little-endian TIFF writer for test files: one directory whose
// entries the caller chooses, and one strip or a run of equal tiles of
// sample bytes after it. It
// writes exactly what it is told, so tests can also make files that are
// damaged on purpose.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvel::synthetic {

enum class TiffType : std::uint16_t {
  byte = 1,
  ascii = 2,
  short_ = 3,
  long_ = 4,
  rational = 5,
  undefined = 7,
  srational = 10,
};

class TiffBuilder {
 public:
  void add_bytes(std::uint16_t tag, std::vector<std::uint8_t> values);
  void add_ascii(std::uint16_t tag, const std::string &text);  // NUL added
  void add_shorts(std::uint16_t tag, const std::vector<std::uint16_t> &values);
  void add_longs(std::uint16_t tag, const std::vector<std::uint32_t> &values);
  void add_rationals(std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>> &values);
  void add_srationals(std::uint16_t tag, const std::vector<std::pair<std::int32_t, std::int32_t>> &values);
  // An entry of `count` values of `type` (more than four bytes of them)
  // that lie at `offset`, wherever the caller puts them, or none does.
  void add_placed(std::uint16_t tag, TiffType type, std::uint32_t count, std::uint32_t offset);
  // The directory's link to the next one (0, none, unless set).
  void set_next_directory(std::uint32_t offset) { next_ = offset; }

  // The file's first bytes: header, directory (with StripOffsets and
  // StripByteCounts describing one strip of `strip_bytes` bytes placed right
  // after this block) and the out-of-line values. The strip follows.
  std::vector<std::uint8_t> head(std::uint64_t strip_bytes) const;
  // The same with TileOffsets and TileByteCounts describing `tiles` tiles of
  // `tile_bytes` bytes each, placed one after another right after this
  // block in the directory's tile order. The caller adds TileWidth and
  // TileLength.
  std::vector<std::uint8_t> head_tiled(std::uint64_t tile_bytes, std::uint32_t tiles) const;
  // The same for strips or tiles of the sizes `piece_bytes`, one after
  // another (compressed ones, say).
  std::vector<std::uint8_t> head_pieces(bool tiled, const std::vector<std::uint64_t> &piece_bytes) const;

 private:
  struct Entry {
    std::uint16_t tag;
    TiffType type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;  // little-endian bytes
    bool placed = false;              // `value` is the offset of values outside the block
  };
  void add(std::uint16_t tag, TiffType type, std::uint32_t count, std::vector<std::uint8_t> value);
  std::vector<std::uint8_t> head_of(std::uint16_t offsets_tag, std::uint16_t counts_tag,
                                    const std::vector<std::uint64_t> &piece_bytes) const;
  std::vector<Entry> entries_;
  std::uint32_t next_ = 0;
};

}  // namespace korvel::synthetic
