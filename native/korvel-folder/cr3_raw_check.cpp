#include "cr3_raw_check.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

#include "big_endian.h"
#include "cr3_band_lines.h"
#include "cr3_coding_box.h"
#include "cr3_quantisation_steps.h"
#include "failure.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
namespace {

constexpr const char *kLoader = "crxLoadRaw()";
// The codings the loader decodes: the first, and the second (Canon's
// C-RAW since 2020), whose tiles may carry tables of quantisation steps.
constexpr int kFirstVersion = 0x100, kSecondVersion = 0x200;
// The blocks of memory the loader keeps for a picture (its pool's), which
// it takes one a tile's plane and one a band of data more, and fails its
// plane (losing the block) when they are all taken.
constexpr std::uint64_t kMostBlocks = 511;
// The loader's least tile, a side of a plane's tile, and its most plane.
constexpr std::int64_t kLeastTileSide = 0x16, kMostPlaneSide = 0x7FFF, kMostTilesAcross = 0xFF;
// A tile's, a plane's and a band's headers: a tag, the length of the rest,
// a size, then fields of their own. The loader reads either coding's tags
// (the first's, or the second's with 0x10 more) in either coding: a tile's
// header of 8 bytes, or of the second's 16 (its steps' data and its extra
// bytes), a plane's of 8, a band's of 8, or of the second's 16 (its step's
// base and multiplier).
constexpr std::uint32_t kTileTag = 0xFF01, kPlaneTag = 0xFF02, kBandTag = 0xFF03, kSecondTags = 0x10;
constexpr std::uint32_t kHeaderLength = 8, kLongHeaderLength = 16;
// The mark of a tile's long header (after its number), where a short one
// has zeros.
constexpr std::uint32_t kLongTileMark = 0x4000;
// A first-coding band header's fields after its size: its number, its
// quantisation, whether each line codes a change of it, and the bytes of
// padding at the end of its data.
constexpr std::uint32_t kBandQuantisationCoded = 0x8000000, kBandPadding = 0x7FFFF;
// The media header's most bytes: the loader takes its size as a signed
// 32-bit count.
constexpr std::uint64_t kMostMediaHeaderBytes = 0x7FFFFFFF;

// The loader's extra coefficients of a band at a tile's inner edges, by
// its levels, its tile's side modulo 8, and its level, two a level (the
// band's own and its neighbour's), as its table holds them.
constexpr std::int32_t kEdgeCoefficients[144] = {
    1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 2, 2, 1, 0, 0, 1, 1, 1, 1, 0, 0,
    1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 2, 2, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0,
    1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1, 0, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};


[[noreturn]] void damaged(const std::string &where, const std::string &why) {
  throw Failure(raw_damaged_text(where, why));
}

std::string size_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// A plane's tile as the loader lays it out: its size, and which
// neighbours it has.
struct Tile {
  std::int64_t width, height;
  int neighbours;
};

}  // namespace

std::vector<Cr3Band> cr3_tile_bands(std::int64_t tile_width, std::int64_t tile_height, int neighbours, int levels) {
  const Tile tile{tile_width, tile_height, neighbours};
  std::vector<Cr3Band> bands(3 * levels + 1);
  std::int64_t width = tile.width, height = tile.height;
  if (levels > 0) {
    const std::int32_t *across = kEdgeCoefficients + 0x30 * (levels - 1) + 6 * (tile.width & 7);
    const std::int32_t *down = kEdgeCoefficients + 0x30 * (levels - 1) + 6 * (tile.height & 7);
    auto band = bands.end() - 1;
    for (int level = 0; level < levels; ++level) {
      const std::int64_t odd_across = width & 1, odd_down = height & 1;
      width = (width + odd_across) >> 1;
      height = (height + odd_down) >> 1;
      std::int64_t across0 = 0, across1 = 0, down0 = 0, down1 = 0;
      if (tile.neighbours & kCr3Right) across0 = across[2 * level], across1 = across[2 * level + 1];
      if (tile.neighbours & kCr3Left) ++across0;
      if (tile.neighbours & kCr3Below) down0 = down[2 * level], down1 = down[2 * level + 1];
      if (tile.neighbours & kCr3Above) ++down0;
      // As the loader keeps them, in 16 bits.
      const auto side = [](std::int64_t v) { return static_cast<std::uint16_t>(v); };
      band[0].width = side(width + across0 - odd_across), band[0].lines = side(height + down0 - odd_down);
      band[-1].width = side(width + across1), band[-1].lines = side(height + down0 - odd_down);
      band[-2].width = side(width + across0 - odd_across), band[-2].lines = side(height + down1);
      band -= 3;
    }
    if (tile.neighbours & kCr3Right) width += across[2 * levels - 1];
    if (tile.neighbours & kCr3Below) height += down[2 * levels - 1];
  }
  bands[0].width = static_cast<std::uint16_t>(width);
  bands[0].lines = static_cast<std::uint16_t>(height);
  return bands;
}

namespace {

// The media header as the loader reads it, a header at a time, each
// within the header's bytes.
class MediaHeader {
 public:
  MediaHeader(std::vector<std::uint8_t> bytes, const std::string &where) : bytes_(std::move(bytes)), where_(where) {}

  // The next header, of `tag` (the first coding's, of 8 bytes after its
  // tag and length) or of the second coding's tag (of one of
  // `second_lengths`), as `what` names it.
  struct Header {
    const std::uint8_t *bytes;
    bool second;
    std::uint32_t length;
  };
  Header next(std::uint32_t tag, const std::string &what, std::initializer_list<std::uint32_t> second_lengths) {
    const std::uint8_t *h = take(4, what);
    const std::uint32_t found = big_endian(h, 2), length = big_endian(h + 2, 2);
    if (found != tag && found != (tag | kSecondTags)) damaged(where_, what + " is not where its media header puts it");
    const bool second = found != tag;
    const bool read = second ? std::find(second_lengths.begin(), second_lengths.end(), length) != second_lengths.end()
                             : length == kHeaderLength;
    if (!read)
      damaged(where_, what + " gives its length as " + std::to_string(length) + " bytes, which the decoder does not "
                                                                                 "read");
    take(length, what);
    return {h, second, length};
  }

  // Refuses the header `h` (as `what` names it) unless its bytes from
  // `from` to `to` are zeros, as its coding leaves them.
  void zeros(const Header &h, std::size_t from, std::size_t to, const std::string &what) const {
    if (std::any_of(h.bytes + from, h.bytes + to, [](std::uint8_t b) { return b != 0; }))
      damaged(where_, what + " sets bytes that its coding leaves zero");
  }

 private:
  // The next `bytes` of the header `what` names.
  const std::uint8_t *take(std::uint64_t bytes, const std::string &what) {
    if (bytes_.size() - at_ < bytes)
      damaged(where_, what + " runs past the end of its media header, " + std::to_string(bytes_.size()) + " bytes");
    const std::uint8_t *h = bytes_.data() + at_;
    at_ += bytes;
    return h;
  }

  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
  const std::string &where_;
};

// A band to decode: its name, where its coded bytes lie in the file, and
// its lines.
struct CodedBand {
  std::string name;
  std::uint64_t at = 0, bytes = 0;
  Cr3Band lines;
};

std::string tile_text(std::uint64_t tile) { return "its tile " + std::to_string(tile + 1); }

// The tiles of a plane as the loader lays them out from the coding's
// header, checked by its rules: tiles of one size, the last of a row and
// of a column what is left, none smaller than its least.
struct Tiling {
  std::int64_t width, height, last_width, last_height, across, down;

  Tile tile(std::int64_t t) const {
    const std::int64_t column = t % across, row = t / across;
    Tile tile{column + 1 < across ? width : last_width, row + 1 < down ? height : last_height, 0};
    if (column + 1 < across) tile.neighbours |= kCr3Right;
    if (column > 0) tile.neighbours |= kCr3Left;
    if (row + 1 < down) tile.neighbours |= kCr3Below;
    if (row > 0) tile.neighbours |= kCr3Above;
    return tile;
  }
};

// The coding's header, as the decoder's open took it, then as the loader
// lays out its planes: four planes of a colour each at half the picture's
// sides, or one.
Tiling tiling_of(const crx_data_header_t &coding, const libraw_image_sizes_t &sizes, const std::string &where) {
  if (sizes.raw_width != static_cast<unsigned>(coding.f_width) || sizes.raw_height != static_cast<unsigned>(coding.f_height))
    damaged(where, "its picture of " + size_text(sizes.raw_width, sizes.raw_height) + " photosites is not its coding's " +
                       size_text(coding.f_width, coding.f_height));
  const int halving = coding.nPlanes == 4 ? 1 : 0;
  const std::int64_t plane_width = coding.f_width >> halving, plane_height = coding.f_height >> halving;
  Tiling t{coding.tileWidth >> halving, coding.tileHeight >> halving, 0, 0, 0, 0};
  const std::string tiles_text = "its coding's tiles of " + size_text(coding.tileWidth, coding.tileHeight) +
                                 " photosites over its picture of " + size_text(coding.f_width, coding.f_height);
  const std::int64_t least = kLeastTileSide << halving;
  if (t.width < kLeastTileSide || t.height < kLeastTileSide)
    damaged(where, tiles_text + " are smaller than the decoder's least tile, " + size_text(least, least));
  if (plane_width > kMostPlaneSide || plane_height > kMostPlaneSide)
    damaged(where, "its picture of " + size_text(coding.f_width, coding.f_height) + " photosites is larger than the "
                       "decoder decodes");
  t.across = (plane_width + t.width - 1) / t.width, t.down = (plane_height + t.height - 1) / t.height;
  t.last_width = plane_width - t.width * (t.across - 1), t.last_height = plane_height - t.height * (t.down - 1);
  if (t.across > kMostTilesAcross || t.down > kMostTilesAcross)
    damaged(where, tiles_text + " are more tiles to a side than the decoder's " + std::to_string(kMostTilesAcross));
  if (t.last_width < kLeastTileSide || t.last_height < kLeastTileSide)
    damaged(where, tiles_text + " leave a last tile of " + size_text(t.last_width << halving, t.last_height << halving) +
                       ", smaller than the decoder's least tile, " + size_text(least, least));
  // The coding's flags of tiles across and down the loader never reads: it
  // lays its tiles out from the sizes alone, and the parser only checks that
  // each flag is a bit (a real camera's two tiles across, an EOS M50's, say
  // none).
  return t;
}

// A tile's table of quantisation steps, to walk: its tile's name and
// size, and where its coded bytes lie in the file.
struct CodedSteps {
  std::string name;
  Tile tile;
  std::uint64_t at = 0, bytes = 0;
};

// What the media data hold to walk before the loader runs.
struct CodedMedia {
  std::vector<CodedBand> bands;
  std::vector<CodedSteps> steps;
};

// The bands of data, and the second coding's tables of steps, to walk, of
// the media data whose `header` is read here a tile at a time (then each
// of the tile's planes, and each of the plane's bands) as the loader reads
// it, their data from `data_at` to `data_end` of the file, each part
// within the one it is of. A tile's data are its table of steps, its extra
// bytes, then its planes'.
CodedMedia coded_media(const crx_data_header_t &coding, const Tiling &tiling, MediaHeader &header,
                       std::uint64_t data_at, std::uint64_t data_end, const std::string &where) {
  const int levels = coding.imageLevels;
  CodedMedia coded;
  std::uint64_t tile_at = data_at;
  for (std::int64_t t = 0; t < tiling.across * tiling.down; ++t) {
    const Tile tile = tiling.tile(t);
    const std::string tile_name = tile_text(static_cast<std::uint64_t>(t));
    // Its number, then the mark of its long form (or zeros); a long one's
    // steps' and extra bytes, then two bytes of zeros.
    const MediaHeader::Header h = header.next(kTileTag, tile_name + "'s header", {kHeaderLength, kLongHeaderLength});
    if (big_endian(h.bytes + 8, 2) != static_cast<std::uint64_t>(t))
      damaged(where, tile_name + "'s header numbers it " + std::to_string(big_endian(h.bytes + 8, 2) + 1));
    const bool long_form = h.length == kLongHeaderLength;
    if (big_endian(h.bytes + 10, 2) != (long_form ? kLongTileMark : 0))
      damaged(where, tile_name + "'s header " + (long_form ? "does not mark its long form" : "sets bytes that its "
                                                                                            "coding leaves zero"));
    if (long_form) header.zeros(h, 18, 20, tile_name + "'s header");
    const std::uint64_t tile_bytes = big_endian(h.bytes + 4, 4);
    if (tile_bytes > data_end - tile_at) damaged(where, tile_name + " runs past the end of its media data");
    const std::uint64_t steps_bytes = long_form ? big_endian(h.bytes + 12, 4) : 0;
    const std::uint64_t extra_bytes = long_form ? big_endian(h.bytes + 16, 2) : 0;
    if (steps_bytes + extra_bytes > tile_bytes)
      damaged(where, tile_name + "'s quantisation data and extra bytes run past the end of its tile");
    // The loader makes a tile's steps in the second coding alone.
    const bool stepped = long_form && coding.version == kSecondVersion;
    if (stepped) coded.steps.push_back({tile_name, tile, tile_at, steps_bytes});
    std::uint64_t plane_at = tile_at + steps_bytes + extra_bytes;
    for (int p = 0; p < coding.nPlanes; ++p) {
      const std::string plane_name = tile_name + "'s plane " + std::to_string(p + 1);
      // Its number and flags in a byte, then three of zeros.
      const MediaHeader::Header ph = header.next(kPlaneTag, plane_name + "'s header", {kHeaderLength});
      header.zeros(ph, 9, 12, plane_name + "'s header");
      const std::uint8_t flags = ph.bytes[8];
      if (flags >> 4 != p) damaged(where, plane_name + "'s header numbers it " + std::to_string((flags >> 4) + 1));
      const std::uint64_t plane_bytes = big_endian(ph.bytes + 4, 4);
      const int rounded_bits = (flags >> 1) & 3;
      const bool partial = (flags & 8) != 0;
      if (rounded_bits != 0 && (levels != 0 || !partial))
        damaged(where, plane_name + "'s header rounds its samples, which a plane " +
                           (levels != 0 ? "of wavelet levels" : "that does not support partial decoding") + " cannot");
      if (plane_bytes > tile_at + tile_bytes - plane_at) damaged(where, plane_name + " runs past the end of its tile");
      std::vector<Cr3Band> bands = cr3_tile_bands(tile.width, tile.height, tile.neighbours, levels);
      std::uint64_t band_at = plane_at;
      for (std::size_t b = 0; b < bands.size(); ++b) {
        const std::string band_name = plane_name + "'s band " + std::to_string(b + 1);
        const MediaHeader::Header bh = header.next(kBandTag, band_name + "'s header", {kLongHeaderLength});
        const std::uint32_t band_bytes = big_endian(bh.bytes + 4, 4);
        if (bh.bytes[8] >> 4 != b)
          damaged(where, band_name + "'s header numbers it " + std::to_string((bh.bytes[8] >> 4) + 1));
        Cr3Band &shape = bands[b];
        shape.predicted = partial && b == 0;
        shape.rounding = shape.predicted && rounded_bits != 0 ? 1 << (rounded_bits - 1) : 0;
        shape.quantised = levels > 0;
        std::uint32_t padding = 0;
        if (!bh.second) {
          const std::uint32_t fields = big_endian(bh.bytes + 8, 4);
          padding = fields & kBandPadding;
          // A tile of steps codes no changes of a band's quantisation.
          shape.quantisation_coded = (fields & kBandQuantisationCoded) != 0 && !stepped;
          shape.quantisation = static_cast<std::int32_t>((fields >> 19) & 0xFF);
        } else {
          // Its number, 12 bits of zeros, its step's multiplier and base,
          // its padding, and two bytes of zeros; no quantisation of its own.
          if ((big_endian(bh.bytes + 8, 2) & 0xFFF) != 0) damaged(where, band_name + "'s header sets bytes that its "
                                                                                  "coding leaves zero");
          header.zeros(bh, 18, 20, band_name + "'s header");
          padding = big_endian(bh.bytes + 16, 2);
          shape.quantisation = 0;
        }
        if (padding > band_bytes)
          damaged(where, band_name + "'s padding of " + std::to_string(padding) + " bytes is more than its " +
                             std::to_string(band_bytes) + " bytes");
        if (band_bytes > plane_at + plane_bytes - band_at) damaged(where, band_name + " runs past the end of its plane");
        const std::uint64_t bytes = band_bytes - padding;
        // Without wavelet levels a band of no data is taken for the end of
        // the plane's data, and the plane's picture left as it was; at a
        // level it is one of zeros.
        if (bytes == 0 && levels == 0)
          damaged(where, band_name + " holds no data, which leaves the plane's picture unwritten");
        if (bytes > 0) coded.bands.push_back({band_name, band_at, bytes, shape});
        band_at += band_bytes;
      }
      plane_at += plane_bytes;
    }
    tile_at += tile_bytes;
  }
  return coded;
}

// Every table of steps, as the loader reads it before it decodes a band,
// its fault told with its tile's name.
void walk_steps(const std::vector<CodedSteps> &steps, int levels, const RawFile &file, const std::string &where) {
  for (const CodedSteps &s : steps)
    if (const std::optional<std::string> fault =
            cr3_quantisation_fault(static_cast<std::uint32_t>(s.tile.width), static_cast<std::uint32_t>(s.tile.height),
                                   levels, file.bytes(s.at, s.bytes)))
      damaged(where, s.name + "'s " + *fault);
}

// The bands are coded each on its own, and walked so, on the pool the
// caller runs in (the file read by one at a time); the first band's fault
// is the one told.
void walk_bands(const std::vector<CodedBand> &coded, const RawFile &file, const std::string &where) {
  std::vector<std::optional<std::string>> faults(coded.size());
  std::mutex reading;
  tbb::parallel_for(std::size_t{0}, coded.size(), [&](std::size_t i) {
    std::vector<std::uint8_t> data;
    {
      const std::lock_guard<std::mutex> lock(reading);
      data = file.bytes(coded[i].at, coded[i].bytes);
    }
    faults[i] = cr3_band_fault(coded[i].lines, data);
  });
  for (std::size_t i = 0; i < coded.size(); ++i)
    if (faults[i]) damaged(where, coded[i].name + "'s " + *faults[i]);
}

// The parser's buffer for a coding's header, and the fields it reads
// there beyond the 33 bytes it always reads: with the flag of an extended
// header (byte 32's top bit) and four planes, byte 56, whose flag then
// says whether byte 84 holds the samples' median bits. It reads each only
// from a box that reaches it (and from one that ends just before it).
constexpr std::int64_t kCodingBuffer = 85, kAlwaysRead = 33, kMedianFlagAt = 56, kMedianBitsAt = 84;

// Refuses the coding's header the decoder's parser read from the box
// `box` of `file` (as `coding`) when a field its flags promise lies past
// what the box gave: the parser then takes for its median bits the
// samples' own bits (where the box ends short of the field) or what its
// buffer held before, from another track's box or from none (where it
// ends just before it), and the picture is not the one the file codes.
void check_coding_box(const crx_data_header_t &coding, const Cr3CodingBox &box, const RawFile &file,
                      const std::string &where) {
  // What the parser reads: the box's bytes up to its buffer's, as many of
  // them as the file holds.
  const std::int64_t read = std::min(box.bytes, kCodingBuffer);
  const std::int64_t in_file =
      box.at < file.size() ? static_cast<std::int64_t>(std::min<std::uint64_t>(file.size() - box.at, kCodingBuffer)) : 0;
  const std::int64_t given = std::max<std::int64_t>(std::min(read, in_file), 0);
  const std::vector<std::uint8_t> h = file.bytes(box.at, static_cast<std::uint64_t>(given));
  const auto refuse = [&](std::int64_t at, const std::string &field, const std::string &promise) {
    if (given < read) throw Failure(raw_cut_short_text(where));
    damaged(where, "its coding's header of " + std::to_string(box.bytes) + " bytes ends before " + field +
                       ", its byte " + std::to_string(at) + ", which " + promise +
                       (read == at ? " and the decoder reads" : ""));
  };
  if (given < kAlwaysRead) refuse(kAlwaysRead - 1, "the flag of its extended header", "every header holds");
  // The box is the one whose fields the parser took.
  const bool same = static_cast<std::int32_t>(big_endian(&h[4], 2)) == coding.version &&
                    static_cast<std::int32_t>(big_endian(&h[8], 4)) == coding.f_width &&
                    static_cast<std::int32_t>(big_endian(&h[12], 4)) == coding.f_height &&
                    static_cast<std::int32_t>(big_endian(&h[16], 4)) == coding.tileWidth &&
                    static_cast<std::int32_t>(big_endian(&h[20], 4)) == coding.tileHeight && h[24] == coding.nBits &&
                    h[25] >> 4 == coding.nPlanes && h[26] >> 4 == coding.encType &&
                    (h[26] & 0xF) == coding.imageLevels &&
                    static_cast<std::int32_t>(big_endian(&h[28], 4)) == coding.mdatHdrSize;
  if (!same) damaged(where, "its coding's header is not the one its boxes hold");
  const bool extended = h[32] >> 7 != 0;
  if (!extended || coding.nPlanes != 4) return;
  if (given <= kMedianFlagAt) refuse(kMedianFlagAt, "the flag of its median bits", "its extended header holds");
  const bool median_given = (h[kMedianFlagAt] >> 6 & 1) != 0;
  if (median_given && given <= kMedianBitsAt) refuse(kMedianBitsAt, "its median bits", "its flags say it holds");
}

}  // namespace

void check_cr3_raw(LibRaw &raw, const RawFile &file, RawStream &stream, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const int track = unpacker.crx_track_selected;
  // The decoder's open takes a camera's raw of 15-bit samples for one of
  // Canon's small raws of three colours, whatever its container: a CR3's
  // coding of them (encoding 1 allows 15 bits) goes to that loader, which
  // reads no CR3 and writes nothing.
  if (track >= 0 && track < LIBRAW_CRXTRACKS_MAXCOUNT && raw_loader_is(raw, "canon_sraw_load_raw()")) {
    const crx_data_header_t &coding = unpacker.crx_header[track];
    throw Failure(where + ": a CR3 of encoding " + std::to_string(coding.encType) + " with samples of " +
                  std::to_string(coding.nBits) + " bits, which the decoder takes for a small raw of three colours "
                  "and does not decode");
  }
  if (!raw_loader_is(raw, kLoader)) return;
  stream.never_stop_the_unpack();
  if (track < 0 || track >= LIBRAW_CRXTRACKS_MAXCOUNT) damaged(where, "its raw data's track is none of its tracks");
  const crx_data_header_t &coding = unpacker.crx_header[track];
  if (coding.version != kFirstVersion && coding.version != kSecondVersion) {
    char version[16];
    std::snprintf(version, sizeof version, "0x%X", static_cast<unsigned>(coding.version));
    throw Failure(where + ": a CR3 whose coding is of version " + version + ", which the decoder does not decode");
  }
  const std::optional<Cr3CodingBox> box = cr3_coding_box(file, track);
  if (!box) damaged(where, "its coding's header is not the one its boxes hold");
  check_coding_box(coding, *box, file, where);
  if (coding.encType == 3) {
    // The loader converts the colours of encoding 3 through a buffer of all
    // four planes, which it makes only for samples of more than 8 bits but
    // writes whatever their bits: below 9 it writes through a null pointer.
    if (coding.nBits <= 8)
      throw Failure(where + ": a CR3 of encoding 3 with samples of " + std::to_string(coding.nBits) +
                    (coding.nBits == 1 ? " bit" : " bits") + ", which the decoder does not decode");
    // It puts the converted samples about the middle of the coding's median
    // bits (its samples' own unless its header gives others): of none, it
    // shifts by -1. (Past 16 bits the decoder's open takes no such coding.)
    if (coding.medianBits < 1)
      throw Failure(where + ": a CR3 of encoding 3 whose samples lie about the middle of " +
                    std::to_string(coding.medianBits) + " bits, which the decoder does not decode");
  }
  const Tiling tiling = tiling_of(coding, raw.imgdata.sizes, where);

  // The media data lie in the file, and their header in them: the loader
  // reads it at the media's start.
  const auto media_at = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::uint64_t media_bytes = unpacker.data_size;
  if (media_at > file.size() || media_bytes > file.size() - media_at) throw Failure(raw_cut_short_text(where));
  const std::uint64_t header_bytes = static_cast<std::uint32_t>(coding.mdatHdrSize);
  if (header_bytes > media_bytes)
    damaged(where, "its media header of " + std::to_string(header_bytes) + " bytes is larger than its media data, " +
                       std::to_string(media_bytes) + " bytes");
  if (header_bytes > kMostMediaHeaderBytes)
    damaged(where, "its media header of " + std::to_string(header_bytes) + " bytes is larger than the decoder reads");
  MediaHeader header(file.bytes(media_at, header_bytes), where);
  const CodedMedia coded =
      coded_media(coding, tiling, header, media_at + header_bytes, media_at + media_bytes, where);

  // The loader finds the row of steps of a band's line by its tile's rows
  // of extra coefficients at its edges, taking the count below the tile
  // for the count above it: every tile of steps but of one row of tiles
  // reads its steps outside their table.
  if (!coded.steps.empty() && tiling.down > 1)
    throw Failure(where + ": a CR3 of the coding's second version whose tiles of quantisation steps lie in " +
                  std::to_string(tiling.down) + " rows, which the decoder reads outside their tables");

  // The tiles' table, the planes' buffer of encoding 3 (whose colours are
  // converted once all four planes are decoded), a block a tile's plane, a
  // band of data and a tile's steps.
  const bool colours_converted = coding.encType == 3;
  const std::uint64_t blocks = 1 + (colours_converted ? 1 : 0) +
                               std::uint64_t(tiling.across * tiling.down * coding.nPlanes) + coded.bands.size() +
                               coded.steps.size();
  if (blocks > kMostBlocks)
    throw Failure(where + ": a CR3 of more tiles and bands than the decoder decodes (its loader would keep " +
                  std::to_string(blocks) + " blocks of memory, of the " + std::to_string(kMostBlocks) + " it can)");
  walk_steps(coded.steps, coding.imageLevels, file, where);
  walk_bands(coded.bands, file, where);
}

bool cr3_bands_walked(LibRaw &raw) { return raw_loader_is(raw, kLoader); }

}  // namespace korvel
