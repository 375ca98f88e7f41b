#include "sony_raw_check.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "big_endian.h"
#include "failure.h"
#include "libraw_members.h"
#include "lossless_jpeg_frame.h"
#include "picture_inside_raw.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
// A namespace of its own: the library's files are built as one unit.
namespace sony_room {
namespace {

constexpr int kTileOffsets = 0x144;
constexpr unsigned kLossless = 6;
// A frame's unit: four components, one for each of 2 x 2 photosites.
constexpr std::uint32_t kComponents = 4;

bool made_by_sony(const LibRaw &raw) { return strncasecmp(raw.imgdata.idata.make, "SONY", 4) == 0; }

std::string text(std::uint64_t v) { return std::to_string(v); }

// A piece of the raw the loader decodes from one frame: where its data
// start, and how many bytes the directory gives them.
struct Tile {
  std::uint64_t offset = 0, bytes = 0;
};

// The tiles' offsets as the loader reads them: one after another from the
// raw's data offset, in the file's byte order.
std::vector<std::uint64_t> loader_offsets(const RawFile &file, std::uint64_t at, std::uint64_t count,
                                          bool most_significant_first, const std::string &where) {
  if (at > file.size() || 4 * count > file.size() - at) throw Failure(raw_cut_short_text(where));
  const std::vector<std::uint8_t> bytes = file.bytes(at, 4 * count);
  std::vector<std::uint64_t> offsets(count);
  for (std::uint64_t i = 0; i < count; ++i) offsets[i] = number_in_order(&bytes[4 * i], 4, most_significant_first);
  return offsets;
}

// The tiles the loader decodes, with the byte counts the raw's directory
// gives them: the loader reads its offsets from where the directory keeps
// them (a single piece from its data offset), and a raw whose loader reads
// other offsets is not the one judged.
std::vector<Tile> loader_tiles(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                               std::uint64_t count, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto data_offset = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::vector<std::uint64_t> offsets =
      unpacker.tile_length < INT_MAX ? loader_offsets(file, data_offset, count, unpacker.order == 0x4D4D, where)
                                     : std::vector<std::uint64_t>{data_offset};
  if (!layout || layout->offsets != offsets)
    throw Failure(where + ": the raw's header does not hold together: the decoder reads its tiles from other "
                          "places than its directory gives");
  std::vector<Tile> tiles(offsets.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = {offsets[i], layout->byte_counts[i]};
  return tiles;
}

// What of the frame `f` does not fit a tile of `tile_width` x `tile_length`
// photosites of a raw of `bits` bits, read by the loader; empty when all of
// it does.
std::string misfit(const LosslessJpegFrame &f, std::uint64_t tile_width, std::uint64_t tile_length,
                   std::uint64_t bits) {
  const std::string frame = "holds a lossless-JPEG frame of ";
  if (f.components != kComponents)
    return frame + text(f.components) + " components, not the four of a unit of 2 x 2 photosites";
  if (f.bits != bits) return frame + text(f.bits) + " bits, not of the raw's " + text(bits);
  if (2 * std::uint64_t{f.width} != tile_width || 2 * std::uint64_t{f.height} != tile_length)
    return frame + text(f.width) + " x " + text(f.height) + " units of 2 x 2 photosites, not its tile's " +
           text(tile_width / 2) + " x " + text(tile_length / 2);
  return {};
}

void check_tiles(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto &sizes = raw.imgdata.sizes;
  const std::uint64_t raw_width = sizes.raw_width, raw_height = sizes.raw_height;
  // The decoder reads a single tile as it reads a single strip, from its
  // data offset: a piece as large as its directory's tile, or as the raw.
  const bool tiled = unpacker.tile_length < INT_MAX;
  const bool one_tile = !tiled && layout && layout->tiled;
  const std::uint64_t tile_width = tiled ? unpacker.tile_width : one_tile ? layout->piece_width : raw_width;
  const std::uint64_t tile_length = tiled ? unpacker.tile_length : one_tile ? layout->piece_length : raw_height;
  if (tile_width == 0 || tile_length == 0 || tile_width % 2 != 0 || tile_length % 2 != 0)
    throw Failure(raw_damaged_text(where, "its tiles of " + text(tile_width) + " x " + text(tile_length) +
                                             " photosites are not of whole units of 2 x 2, which its loader decodes"));
  // The loader writes rows and columns in pairs: an odd last one stays as
  // the heap held it, which only a picture that reads it shows.
  if (sizes.left_margin + std::uint64_t{sizes.width} > raw_width / 2 * 2 ||
      sizes.top_margin + std::uint64_t{sizes.height} > raw_height / 2 * 2)
    throw Failure(raw_damaged_text(where, "its raw of " + text(raw_width) + " x " + text(raw_height) +
                                             " photosites ends in an odd row or column, which its loader leaves "
                                             "undecoded"));
  const std::uint64_t across = (raw_width + tile_width - 1) / tile_width;
  const std::uint64_t down = (raw_height + tile_length - 1) / tile_length;
  const std::vector<Tile> tiles = loader_tiles(raw, file, layout, across * down, where);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const std::string tile = "its tile " + text(i + 1) + " of " + text(tiles.size());
    const Tile &t = tiles[i];
    if (t.offset >= file.size()) throw Failure(raw_cut_short_text(where));
    // Judged as far as the file goes: a count written past its end over
    // data that end inside it is a count, not data, gone wrong.
    const std::uint64_t in_file = std::min(t.bytes, file.size() - t.offset);
    std::string unfit;
    const std::optional<LosslessJpegFrame> frame =
        lossless_jpeg_frame(file.bytes(t.offset, in_file), [&](const LosslessJpegFrame &f) {
          unfit = misfit(f, tile_width, tile_length, unpacker.tiff_bps);
          return unfit.empty();
        });
    if (!unfit.empty()) throw Failure(raw_damaged_text(where, tile + " " + unfit));
    if (frame && frame->ends_at_end_of_image) continue;
    if (t.bytes > in_file) throw Failure(raw_cut_short_text(where));
    throw Failure(raw_damaged_text(where, "the lossless-JPEG data of " + tile +
                                             " do not decode whole to an end of image inside the tile's bytes"));
  }
}

// The older compressed coding's loader decodes the picture's rows of the
// raw from its first, each in blocks of 32 photosites (a run of 16 of the
// even columns, then one of the odd) coded in 32 bytes, as many whole
// blocks as the raw's width holds: the columns after the last whole block,
// and the rows of a picture that starts below the raw's first, stay as the
// heap held them. Real bodies write such raws (the decoder's table gives
// the DSLR-A290's, A350's and A380's pictures all 4600 columns of raws that
// hold 143 whole blocks and 24 columns more), so a picture that reaches
// past the last whole block loses the columns no block decodes, as one
// whose margins push it past its raw does (picture_inside_raw.h), while it
// keeps three quarters of its width; a narrower rest is a damaged header's.
constexpr std::uint64_t kArw2Block = 32;

void check_arw2_raw(LibRaw &raw, const std::string &where) {
  libraw_image_sizes_t &s = raw.imgdata.sizes;
  const std::uint64_t columns_left = s.raw_width % kArw2Block;
  const std::uint64_t decoded = s.raw_width - columns_left;
  if (s.left_margin + std::uint64_t{s.width} > decoded) {
    if (s.left_margin >= decoded || !keeps_most_of(decoded - s.left_margin, s.width))
      throw Failure(raw_damaged_text(where, "its raw of " + text(s.raw_width) + " columns ends in " +
                                                text(columns_left) +
                                                " columns short of a block of 32 photosites, which the loader of "
                                                "its coding leaves undecoded"));
    // Before the unpack, which copies these sizes for the develop.
    s.width = static_cast<ushort>(decoded - s.left_margin);
  }
  if (s.top_margin != 0)
    throw Failure(raw_damaged_text(where, "its picture starts at row " + text(s.top_margin) + " of its raw, and the "
                                              "loader of its coding decodes only its picture's " + text(s.height) +
                                              " rows from the raw's first"));
}

}  // namespace
}  // namespace sony_room

void SonyRawCheck::watch(LibRaw &raw) {
  raw_ = &raw;
  undo_.reset();
}

void SonyRawCheck::note(int tag, int count) {
  if (raw_ == nullptr) return;
  LibRaw &raw = *raw_;
  // The entry before was four tile offsets, on which the decoder chose
  // Sinar's loader of four shots: the choice is undone before the next
  // entry is read, so that the open goes on as for any other count.
  if (undo_) {
    if (raw_loader_is(raw, "sinar_4shot_load_raw()")) {
      LibRawMembers::loader(raw) = undo_->loader;
      raw.imgdata.idata.raw_count = undo_->raw_count;
    }
    undo_.reset();
  }
  // Entries of a TIFF directory carry its index plus one above bit 20;
  // the others (a Panasonic raw's, a maker note's) none.
  const int directory = (tag >> 20) - 1;
  if ((tag & 0xFFFF) != sony_room::kTileOffsets || count != 4 || directory < 0 || directory >= LIBRAW_IFD_MAXCOUNT ||
      !sony_room::made_by_sony(raw) ||
      LibRawMembers::directories(raw)[directory].comp != static_cast<int>(sony_room::kLossless))
    return;
  undo_ = FourShotsUndo{LibRawMembers::loader(raw), raw.imgdata.idata.raw_count};
}

void SonyRawCheck::check(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                         const std::string &where) const {
  if (raw_loader_is(raw, "sinar_4shot_load_raw()") && sony_room::made_by_sony(raw) &&
      raw.get_internal_data_pointer()->unpacker_data.tiff_compress == sony_room::kLossless)
    throw Failure(where + ": a lossless compressed Sony ARW of four tiles whose directory the decoder reads as "
                          "four shots of a Sinar back");
  if (raw_loader_is(raw, "sony_ljpeg_load_raw()")) sony_room::check_tiles(raw, file, layout, where);
  if (raw_loader_is(raw, "sony_arw2_load_raw()")) sony_room::check_arw2_raw(raw, where);
}

}  // namespace korvel
