// A CR3 as the decoder reads it: boxes of an ISO media file, a file type
// of "crx ", a movie's track of video whose one sample description is the
// maker's "CRAW" with its coding's header ("CMP1": the picture's size, its
// tiles' size, its planes, bits and wavelet levels, whether it has tiles
// across and down, and the size of the media header), the sample's size
// and where it lies, and the media data: a header for each tile, each of
// its planes and each of their bands, then the bands' data in that order.
// No real CR3 can be had for the tests: the boxes and headers are those
// the decoder's parser and loader read, in the order they read them. The
// parts are described as they are written, so that a test can write any
// field of them otherwise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cr3_band_coder.h"

namespace korvel::testing::cr3 {

using Bytes = std::vector<std::uint8_t>;

struct Band {
  Bytes data;
  std::uint32_t padding = 0;  // bytes of `data` that are padding, not code
  bool quantisation_coded = false;
  std::uint32_t quantisation = 4;  // a step of 1
  std::optional<std::uint32_t> size = {}, number = {};  // as written, when not the data's and its place's
  // In the coding's second version: the multiplier and the base of the
  // band's step (a step of 1 by default).
  std::uint32_t step_multiplier = 0, step_base = 1;
};

struct Plane {
  std::vector<Band> bands;
  bool partial = true;  // supports partial decoding: its lowest band predicted
  std::uint32_t rounded_bits = 0;
  std::optional<std::uint32_t> size = {}, number = {};
  std::uint32_t zeros = 0;  // its header's last three bytes, which the coding leaves zero
};

struct Tile {
  std::vector<Plane> planes;
  std::optional<std::uint32_t> size = {}, number = {};
  std::uint32_t header_length = 8;
  std::uint32_t zeros = 0;  // its header's last two bytes, which the coding leaves zero
  // In the coding's second version: its table of quantisation steps, coded
  // (see cr3_quantisation_coder.h), and its extra bytes after it, which a
  // long header names; a short header where there is none.
  std::optional<Bytes> steps = {};
  std::uint32_t extra = 0;
  std::optional<std::uint32_t> steps_size = {};  // as written, when not the steps' own
};

struct Coding {
  std::uint32_t width = 64, height = 48, tile_width = 64, tile_height = 48;
  std::uint32_t bits = 14, planes = 4, levels = 0;
  std::uint32_t encoding = 0;  // how the planes' samples make the photosites' colours
  std::uint32_t version = 0x100;
  // The flags of tiles across and down (the high two bits of their byte),
  // when not as the tiles make them.
  std::optional<std::uint8_t> tile_flags = {};
  std::optional<std::uint32_t> media_header_bytes = {};   // when not the headers' own
  // The bits its header gives for the middle of encoding 3's samples, in
  // the long form of the coding's header; none: its samples' own.
  std::optional<std::uint32_t> median_bits = {};
  // The bytes of its header's box (the long form's 85, the short form's
  // 40), when not its form's: fewer cut it short, more pad it with zeros.
  std::optional<std::uint32_t> header_bytes = {};
};

inline void put_be(Bytes &file, std::size_t at, std::uint32_t v, int size) {
  if (file.size() < at + size) file.resize(at + size, 0);
  for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * (size - 1 - i)));
}

inline Bytes box(const char *name, const Bytes &content) {
  Bytes b;
  put_be(b, 0, static_cast<std::uint32_t>(8 + content.size()), 4);
  b.insert(b.end(), name, name + 4);
  b.insert(b.end(), content.begin(), content.end());
  return b;
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The media data of `tiles`: their headers, then the tiles' data (a
// tile's steps and extra bytes, then its bands'); the headers those of the
// coding's `second` version where it is.
inline Bytes media_data(const std::vector<Tile> &tiles, Bytes &header, bool second = false) {
  Bytes data;
  const std::uint32_t tags = second ? 0x10 : 0;
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const Tile &tile = tiles[t];
    const std::size_t tile_at = header.size();
    const std::uint32_t steps_bytes = tile.steps ? static_cast<std::uint32_t>(tile.steps->size()) : 0;
    std::uint32_t tile_bytes = steps_bytes + tile.extra;
    const std::uint32_t length = tile.steps ? 16 : tile.header_length;
    put_be(header, tile_at, 0xFF01 | tags, 2);
    put_be(header, tile_at + 2, length, 2);
    put_be(header, tile_at + 8, tile.number.value_or(static_cast<std::uint32_t>(t)), 2);
    put_be(header, tile_at + 10, tile.steps ? 0x4000 : tile.zeros, 2);
    header.resize(tile_at + 12 + (length > 8 ? length - 8 : 0), 0);
    if (tile.steps) {
      put_be(header, tile_at + 12, tile.steps_size.value_or(steps_bytes), 4);
      put_be(header, tile_at + 16, tile.extra, 2);
      data.insert(data.end(), tile.steps->begin(), tile.steps->end());
      data.resize(data.size() + tile.extra, 0);
    }
    for (std::size_t p = 0; p < tile.planes.size(); ++p) {
      const Plane &plane = tile.planes[p];
      const std::size_t plane_at = header.size();
      std::uint32_t plane_bytes = 0;
      header.resize(plane_at + 12, 0);
      put_be(header, plane_at, 0xFF02 | tags, 2);
      put_be(header, plane_at + 2, 8, 2);
      header[plane_at + 8] = static_cast<std::uint8_t>(plane.number.value_or(static_cast<std::uint32_t>(p)) << 4 |
                                                       (plane.partial ? 8 : 0) | plane.rounded_bits << 1);
      put_be(header, plane_at + 9, plane.zeros, 3);
      for (std::size_t b = 0; b < plane.bands.size(); ++b) {
        const Band &band = plane.bands[b];
        const std::size_t band_at = header.size();
        const std::uint32_t size = band.size.value_or(static_cast<std::uint32_t>(band.data.size()));
        const std::uint32_t number = band.number.value_or(static_cast<std::uint32_t>(b));
        put_be(header, band_at, 0xFF03 | tags, 2);
        put_be(header, band_at + 2, second ? 16 : 8, 2);
        put_be(header, band_at + 4, size, 4);
        if (second) {
          // Its number (4 bits and 12 of zeros), its step's multiplier
          // and base, its padding and two bytes of zeros.
          put_be(header, band_at + 8, number << 12, 2);
          put_be(header, band_at + 10, band.step_multiplier, 2);
          put_be(header, band_at + 12, band.step_base, 4);
          put_be(header, band_at + 16, band.padding, 2);
          put_be(header, band_at + 18, 0, 2);
        } else {
          // Its number (4 bits), whether its lines code changes of its
          // quantisation (1), its quantisation (8) and its padding (19).
          put_be(header, band_at + 8,
                 number << 28 | (band.quantisation_coded ? 1 << 27 : 0) | (band.quantisation & 0xFF) << 19 |
                     (band.padding & 0x7FFFF),
                 4);
        }
        data.insert(data.end(), band.data.begin(), band.data.end());
        plane_bytes += size;
      }
      put_be(header, plane_at + 4, plane.size.value_or(plane_bytes), 4);
      tile_bytes += plane.size.value_or(plane_bytes);
    }
    put_be(header, tile_at + 4, tile.size.value_or(tile_bytes), 4);
  }
  return data;
}

// The coding's header (the CMP1 box's contents), in its long form where it
// gives the bits of encoding 3's middle, of a media header of
// `media_header_bytes`.
inline Bytes coding_header(const Coding &coding, std::uint32_t media_header_bytes) {
  Bytes cmp1(coding.median_bits ? 85 : 40, 0);
  if (coding.median_bits) {
    cmp1[32] = 0x80, cmp1[56] = 0x40;
    cmp1[84] = static_cast<std::uint8_t>(*coding.median_bits);
  }
  put_be(cmp1, 4, coding.version, 2);
  put_be(cmp1, 8, coding.width, 4);
  put_be(cmp1, 12, coding.height, 4);
  put_be(cmp1, 16, coding.tile_width, 4);
  put_be(cmp1, 20, coding.tile_height, 4);
  cmp1[24] = static_cast<std::uint8_t>(coding.bits);
  cmp1[25] = static_cast<std::uint8_t>(coding.planes << 4);  // and the colour filter layout 0, RGGB
  cmp1[26] = static_cast<std::uint8_t>(coding.encoding << 4 | coding.levels);
  const bool across = coding.width > coding.tile_width, down = coding.height > coding.tile_height;
  cmp1[27] = coding.tile_flags.value_or(static_cast<std::uint8_t>((across ? 0x80 : 0) | (down ? 0x40 : 0)));
  put_be(cmp1, 28, coding.media_header_bytes.value_or(media_header_bytes), 4);
  if (coding.header_bytes) cmp1.resize(*coding.header_bytes, 0);
  return cmp1;
}

// A CR3 of `coding` over `tiles`, its track of them after tracks of
// `earlier` codings (of fewer bits of picture, so that the decoder reads
// the last), which have no media of their own.
inline Bytes file(const Coding &coding, const std::vector<Tile> &tiles, const std::vector<Coding> &earlier = {}) {
  Bytes header;
  const Bytes data = media_data(tiles, header, coding.version == 0x200);
  const Bytes media = joined({header, data});
  Bytes handler(20, 0);
  std::copy_n("vide", 4, handler.begin() + 8);
  const auto description_of = [&](const Coding &c, std::uint32_t media_header_bytes) {
    Bytes description(8, 0);
    put_be(description, 4, 1, 4);
    const Bytes craw = box("CRAW", joined({Bytes(82, 0), box("CMP1", coding_header(c, media_header_bytes))}));
    description.insert(description.end(), craw.begin(), craw.end());
    return description;
  };
  Bytes tracks;
  for (const Coding &c : earlier) {
    const Bytes track = box("trak", box("mdia", joined({box("hdlr", handler),
                                                         box("minf", box("stbl", box("stsd", description_of(c, 8))))})));
    tracks.insert(tracks.end(), track.begin(), track.end());
  }
  const Bytes description = description_of(coding, static_cast<std::uint32_t>(header.size()));
  Bytes sizes(12, 0);
  put_be(sizes, 4, static_cast<std::uint32_t>(media.size()), 4);
  const Bytes file_type = box("ftyp", joined({Bytes{'c', 'r', 'x', ' '}, Bytes(4, 0)}));
  const auto movie = [&](std::uint64_t media_at) {
    Bytes offsets(16, 0);
    put_be(offsets, 4, 1, 4);
    put_be(offsets, 8, static_cast<std::uint32_t>(media_at >> 32), 4);
    put_be(offsets, 12, static_cast<std::uint32_t>(media_at), 4);
    const Bytes table = box("stbl", joined({box("stsd", description), box("stsz", sizes), box("co64", offsets)}));
    return box("moov", joined({tracks, box("trak", box("mdia", joined({box("hdlr", handler), box("minf", table)})))}));
  };
  const std::uint64_t media_at = file_type.size() + movie(0).size() + 8;
  return joined({file_type, movie(media_at), box("mdat", media)});
}

// The tiles of `coding` whose every band is `band`, each plane as `plane`
// says otherwise (its bands replaced).
inline std::vector<Tile> tiles_of(const Coding &coding, const Band &band, const Plane &plane = {}) {
  const std::uint32_t across = (coding.width + coding.tile_width - 1) / coding.tile_width;
  const std::uint32_t down = (coding.height + coding.tile_height - 1) / coding.tile_height;
  Plane each = plane;
  each.bands.assign(3 * coding.levels + 1, band);
  return std::vector<Tile>(across * down, Tile{std::vector<Plane>(coding.planes, each)});
}


// A real camera's CR3 whose picture data were taken out (as the files of
// metadata tools' test suites are: their boxes whole, their media data
// gone), made whole for the decoder: the coding of its main track (the one
// of the most bits of picture, which the decoder reads) and the file with
// that track's media data in a box of their own after its last, its table
// of offsets and of sizes pointing there.
struct RealCr3 {
  Bytes boxes;
  Coding coding;
  std::size_t offset_at = 0, size_at = 0;  // where the track's media offset and size are written

  explicit RealCr3(Bytes file) : boxes(std::move(file)) {
    std::uint64_t most_bits = 0;
    walk(0, boxes.size(), "", most_bits, 0, 0);
  }

  Bytes whole(const Bytes &media) const {
    Bytes file = boxes;
    const auto at = static_cast<std::uint64_t>(file.size()) + 8;
    put_be(file, offset_at, static_cast<std::uint32_t>(at >> 32), 4);
    put_be(file, offset_at + 4, static_cast<std::uint32_t>(at), 4);
    put_be(file, size_at, static_cast<std::uint32_t>(media.size()), 4);
    const Bytes data = box("mdat", media);
    file.insert(file.end(), data.begin(), data.end());
    return file;
  }

 private:
  std::uint32_t be(std::size_t at, int bytes) const {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | boxes.at(at + i);
    return v;
  }

  // The boxes from `at` to `end` under `path`; a track's CMP1, size and
  // offset found as the decoder's parser finds them.
  void walk(std::size_t at, std::size_t end, const std::string &path, std::uint64_t &most_bits,
            std::size_t size_at_of_track, std::size_t offset_at_of_track) {
    std::optional<Coding> track_coding;
    std::size_t track_size_at = size_at_of_track, track_offset_at = offset_at_of_track;
    while (at + 8 <= end) {
      const std::uint64_t size = be(at, 4);
      const std::string name(boxes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                             boxes.begin() + static_cast<std::ptrdiff_t>(at + 8));
      if (size < 8 || at + size > end) break;
      const std::string here = path + "/" + name;
      const std::size_t content = at + 8;
      if (name == "moov" || name == "trak" || name == "mdia" || name == "minf" || name == "stbl") {
        walk(content, at + size, here, most_bits, 0, 0);
      } else if (name == "stsd") {
        walk(content + 8, at + size, here, most_bits, 0, 0);
      } else if (name == "CRAW") {
        walk(content + 82, at + size, here, most_bits, 0, 0);
      } else if (name == "CMP1") {
        Coding c;
        c.version = be(content + 4, 2);
        c.width = be(content + 8, 4), c.height = be(content + 12, 4);
        c.tile_width = be(content + 16, 4), c.tile_height = be(content + 20, 4);
        c.bits = boxes.at(content + 24), c.planes = boxes.at(content + 25) >> 4;
        c.encoding = boxes.at(content + 26) >> 4, c.levels = boxes.at(content + 26) & 15;
        c.tile_flags = boxes.at(content + 27);
        c.media_header_bytes = be(content + 28, 4);
        found_coding_ = c;
      } else if (name == "stsz") {
        // The decoder reads a track's one sample size, or its one entry.
        track_size_at = content + (size - 8 == 12 ? 4 : 12);
      } else if (name == "co64") {
        track_offset_at = content + 8;
      }
      at += size;
    }
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "/stbl") == 0 && found_coding_) {
      track_coding = found_coding_;
      found_coding_.reset();
      const std::uint64_t bits = std::uint64_t{track_coding->bits} * track_coding->width * track_coding->height;
      if (bits > most_bits) {
        most_bits = bits;
        coding = *track_coding;
        size_at = track_size_at, offset_at = track_offset_at;
      }
    }
  }

  std::optional<Coding> found_coding_;
};

}  // namespace korvel::testing::cr3
