#include "raw_layout.h"

#include <algorithm>
#include <set>

#include "canon_raw_check.h"
#include "cfa_pattern.h"
#include "failure.h"
#include "known_tiff_tags.h"
#include "raw_cut_short.h"
#include "tiff_tags.h"

namespace korvel {
namespace {

using namespace tiff;


constexpr std::uint16_t kPhotometricCfa = 32803;
constexpr std::uint16_t kPhotometricLinearRaw = 34892;
constexpr std::uint16_t kCompressionNone = 1;
constexpr std::uint16_t kCompressionLosslessJpeg = 7;
constexpr std::uint16_t kCompressionDeflate = 8;
constexpr std::uint16_t kCompressionLossyJpeg = 34892;
constexpr std::uint16_t kPlanarContiguous = 1, kPlanarSeparate = 2;
// Lossless JPEG as cameras label it besides the DNG's 7: "old" JPEG (6)
// and 99, which the decoder's camera loaders read alike.
constexpr std::uint16_t kCompressionOldJpeg = 6, kCompressionLosslessJpeg99 = 99;
// The compressions of a mosaic or linear raw in a TIFF that the decoder
// gives a camera's loader for, as its reading of a TIFF maps them: none
// stated (0, read as 1) and uncompressed or packed samples (1), lossless
// JPEG (6, 7, 99), Kodak's (262, 65000; 32867, whose loader the camera's
// model picks), Sony's (32767), Nikon's (34713), Pentax's (65535), and
// Samsung's (32769, 32770, 32773, and 32772, whose loader that maker's tag
// 40976 picks as it picks one for 32770 and 32773). For any other the
// decoder has no loader of a TIFF raw.
constexpr std::uint16_t kCameraCompressions[] = {0, kCompressionNone, kCompressionOldJpeg, kCompressionLosslessJpeg,
                                                 kCompressionLosslessJpeg99, 262, 32767, 32769, 32770, 32772,
                                                 32773, 32867, 34713, 65000, 65535};
constexpr std::uint16_t kSampleFormatUnsigned = 1, kSampleFormatFloat = 3;

// What a writer may add to an uncompressed piece past its samples: a few
// bytes to end it on a word. More is data that other sizes or bits per
// sample would read, and the decoder would take it as sheared or mixed-up
// rows.
constexpr std::uint64_t kMostPadding = 8;

// Directories looked at, and strips or tiles taken, at most: a real DNG has
// a handful of directories and a few hundred tiles, and a hostile one must
// not make the road walk a loop of directories or list billions of tiles.
constexpr std::size_t kMostDirectories = 64;
constexpr std::uint64_t kMostPieces = 1u << 20;

// The tags of the first directory that are the camera's rather than an
// image's: the decoder knows a DNG and its camera by them.
constexpr std::uint16_t kCameraTags[] = {271,   272,   50706, 50707, 50708, 50721, 50722, 50723, 50724,
                                         50727, 50728, 50729, 50730, 50778, 50779, 50964, 50965};

// Entries that lead the decoder to other directories, whose sizes, levels
// or samples it could take in place of the raw image's.
bool is_link(std::uint16_t tag) {
  return tag == kSubDirectories || tag == kExifDirectory || tag == kGpsDirectory ||
         tag == kInteroperabilityDirectory || tag == kDngPrivateData;
}

std::string number(std::uint64_t n) { return std::to_string(n); }

bool is_dng_compression(std::uint64_t compression) {
  return compression == kCompressionNone || compression == kCompressionLosslessJpeg ||
         compression == kCompressionDeflate || compression == kCompressionLossyJpeg;
}

bool is_camera_compression(std::uint64_t compression) {
  return std::find(std::begin(kCameraCompressions), std::end(kCameraCompressions), compression) !=
         std::end(kCameraCompressions);
}

// Whether samples of `compression` are read as JPEG, lossless or lossy.
bool is_jpeg(std::uint64_t compression, RawReader reader) {
  if (compression == kCompressionLosslessJpeg) return true;
  if (reader == RawReader::dng) return compression == kCompressionLossyJpeg;
  return compression == kCompressionOldJpeg || compression == kCompressionLosslessJpeg99;
}

bool is_raw_photometric(std::uint64_t photometric) {
  return photometric == kPhotometricCfa || photometric == kPhotometricLinearRaw;
}

std::vector<std::uint64_t> whole(const std::vector<double> &values) {
  return std::vector<std::uint64_t>(values.begin(), values.end());
}

bool all_equal(const std::vector<double> &values) {
  return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

// The layout of the raw image's directory `raw`; `first` is the file's
// first directory.
RawLayout layout_of(const RawFile &file, bool big_endian, const TiffDirectory &raw,
                    const TiffDirectory &first) {
  RawLayout layout;
  layout.directory_offset = raw.offset;
  layout.directory_entries = static_cast<std::uint32_t>(raw.entries.size());
  layout.big_endian = big_endian;
  layout.width = static_cast<std::uint32_t>(raw.number(kImageWidth, 0));
  layout.height = static_cast<std::uint32_t>(raw.number(kImageLength, 0));
  layout.samples = static_cast<std::uint16_t>(raw.number(kSamplesPerPixel, 1));
  const std::vector<double> bits = raw.numbers(kBitsPerSample), formats = raw.numbers(kSampleFormat);
  layout.bits = static_cast<std::uint16_t>(bits.empty() ? 1 : bits.front());
  layout.bits_differ = !all_equal(bits);
  layout.sample_format = static_cast<std::uint16_t>(formats.empty() ? kSampleFormatUnsigned : formats.front());
  layout.sample_formats_differ = !all_equal(formats);
  layout.compression = static_cast<std::uint16_t>(raw.number(kCompression, kCompressionNone));
  layout.photometric = static_cast<std::uint16_t>(raw.number(kPhotometric, 0));
  layout.planar = static_cast<std::uint16_t>(raw.number(kPlanarConfig, kPlanarContiguous));
  layout.cfa_layout = static_cast<std::uint16_t>(raw.number(kCfaLayout, 1));
  layout.tiled = raw.find(kTileWidth) || raw.find(kTileLength) || raw.find(kTileOffsets);
  if (layout.tiled) {
    layout.piece_width = static_cast<std::uint32_t>(raw.number(kTileWidth, 0));
    layout.piece_length = static_cast<std::uint32_t>(raw.number(kTileLength, 0));
  } else {
    layout.piece_width = layout.width;
    layout.piece_length = static_cast<std::uint32_t>(std::min<std::uint64_t>(raw.number(kRowsPerStrip, layout.height), layout.height));
  }

  layout.reserved.push_back({0, 8});
  layout.reserved.push_back({raw.offset, raw.offset + 2 + 12 * std::uint64_t{layout.directory_entries} + 4});
  for (const TiffDirectory::Entry &e : raw.entries)
    if (e.values != e.at + 8) layout.reserved.push_back({e.values, e.values + e.size});
  layout.cfa_repeat = whole(raw.numbers(kCfaRepeatPatternDim));
  layout.cfa_pattern = whole(raw.numbers(kCfaPattern));
  if (std::vector<std::uint64_t> planes = whole(raw.numbers(kCfaPlaneColor)); !planes.empty())
    layout.cfa_planes = std::move(planes);
  layout.active_area = whole(raw.numbers(kActiveArea));
  RawLevels::Image image{layout.width, layout.height, {0, 0, layout.height, layout.width}, layout.samples, layout.bits};
  if (layout.active_area.size() == 4) std::copy_n(layout.active_area.begin(), 4, image.active.begin());
  layout.levels = RawLevels::read(raw, image);

  for (const TiffDirectory::Entry &e : raw.entries)
    if (!is_link(e.tag)) layout.decoder_entries.push_back(e);
  if (&raw != &first)
    for (std::uint16_t tag : kCameraTags)
      if (const TiffDirectory::Entry *e = first.find(tag); e && !raw.find(tag)) layout.decoder_entries.push_back(*e);

  if (layout.piece_width == 0 || layout.piece_length == 0) return layout;  // the check refuses it
  const std::uint64_t across = (std::uint64_t{layout.width} + layout.piece_width - 1) / layout.piece_width;
  const std::uint64_t down = (std::uint64_t{layout.height} + layout.piece_length - 1) / layout.piece_length;
  const std::uint64_t planes = layout.planar == kPlanarSeparate ? layout.samples : 1;
  const std::uint64_t pieces = across * down * planes;
  const TiffDirectory::Entry *offsets = raw.find(layout.tiled ? kTileOffsets : kStripOffsets);
  const TiffDirectory::Entry *byte_counts = raw.find(layout.tiled ? kTileByteCounts : kStripByteCounts);
  if (pieces > kMostPieces || !offsets || !byte_counts || offsets->count != pieces || byte_counts->count != pieces)
    return layout;
  layout.offsets = whole(raw.numbers(offsets->tag));
  layout.byte_counts = whole(raw.numbers(byte_counts->tag));
  if (!is_jpeg(layout.compression, RawReader::dng) && !is_jpeg(layout.compression, RawReader::camera)) return layout;
  bool jpeg = true, swapped = true;
  for (std::size_t i = 0; i < layout.offsets.size(); ++i) {
    const std::uint64_t at = layout.offsets[i], in_file = at < file.size() ? file.size() - at : 0;
    if (in_file < 2) {
      // One the file ends before the start of is told cut short (see
      // RawLayout::check); one of fewer bytes is none.
      if (layout.byte_counts[i] <= in_file) jpeg = swapped = false;
      continue;
    }
    const std::vector<std::uint8_t> start = file.bytes(at, 2);
    jpeg = jpeg && start[0] == 0xFF && start[1] == 0xD8;
    swapped = swapped && start[0] == 0xD8 && start[1] == 0xFF;
  }
  layout.pieces_start = jpeg ? RawLayout::PieceStart::jpeg
                             : swapped ? RawLayout::PieceStart::swapped_jpeg : RawLayout::PieceStart::other;
  return layout;
}

// Whether the EXIF directory of the first directory holds a maker note.
bool names_maker_note(const RawFile &file, bool big_endian, std::uint64_t first_offset) {
  const std::optional<std::uint64_t> exif = TiffDirectory::entry_value(file, big_endian, first_offset, kExifDirectory);
  return exif && TiffDirectory::names_tag(file, big_endian, *exif, kMakerNote);
}

}  // namespace

std::optional<RawLayout> RawLayout::read(const RawFile &file, const std::string &where) {
  const std::vector<std::uint8_t> header = file.bytes(0, std::min<std::uint64_t>(file.size(), 8));
  const std::optional<bool> big_endian = TiffDirectory::big_endian_of(header);
  if (!big_endian) return std::nullopt;
  const std::uint64_t first_offset = TiffDirectory::first_offset(header, *big_endian);
  const bool dng = TiffDirectory::names_tag(file, *big_endian, first_offset, kDngVersion);

  // The main chain first, then the sub-directories each names, where DNG
  // writers put the raw image behind a preview.
  std::vector<TiffDirectory> directories;
  std::vector<std::uint64_t> subdirectories;
  std::set<std::uint64_t> seen;
  const std::optional<std::uint64_t> cr2_raw = cr2_raw_directory(file, *big_endian);
  for (std::uint64_t at = first_offset; at != 0 && directories.size() < kMostDirectories && seen.insert(at).second;) {
    directories.push_back(TiffDirectory::read(file, *big_endian, at, where, at == cr2_raw));
    for (double sub : directories.back().numbers(kSubDirectories))
      if (subdirectories.size() < kMostDirectories) subdirectories.push_back(static_cast<std::uint64_t>(sub));
    at = directories.back().next;
  }
  for (std::uint64_t at : subdirectories)
    if (directories.size() < kMostDirectories && seen.insert(at).second)
      directories.push_back(TiffDirectory::read(file, *big_endian, at, where, at == cr2_raw));

  if (directories.empty()) return std::nullopt;  // a header naming no directory: no TIFF, for the decoder to judge
  const std::vector<double> version = directories.front().numbers(kDngVersion);
  if (dng && (version.size() != 4 || version[0] != 1)) {
    std::string text;
    for (double v : version) text += (text.empty() ? "" : ".") + number(static_cast<std::uint64_t>(v));
    throw Failure(where + ": DNG version " + text + ", which is no DNG's");
  }

  // A DNG holds one raw image, and previews or masks of other subfile
  // types beside it. Of two, the road could judge one while the decoder
  // decodes the other; which of them is the picture no rule of the format
  // tells, so the file is refused rather than one of them guessed at.
  const TiffDirectory *chosen = nullptr;
  bool chosen_raw = false;
  for (const TiffDirectory &d : directories) {
    if (d.number(kNewSubfileType, 0) != 0) continue;
    const bool raw = is_raw_photometric(d.number(kPhotometric, 0));
    if (raw && chosen_raw) throw Failure(where + (dng ? ": the DNG" : ": the file") + " holds more than one raw image");
    if (!chosen || (raw && !chosen_raw)) chosen = &d, chosen_raw = raw;
  }
  // A TIFF that names no DNG version and holds no mosaic or linear samples
  // keeps its raw image where only its camera's loader finds it.
  if (!dng && !chosen_raw) return std::nullopt;
  if (!chosen) throw Failure(where + ": the DNG holds no full-resolution image");
  RawLayout layout = layout_of(file, *big_endian, *chosen, directories.front());
  layout.names_dng_version = dng;
  layout.has_maker_note = names_maker_note(file, *big_endian, first_offset);
  for (double c : directories.front().numbers(kMake)) {
    if (c == 0) break;
    layout.make.push_back(static_cast<char>(c));
  }
  if (!dng)
    std::erase_if(layout.decoder_entries, [](const TiffDirectory::Entry &e) { return !is_known_tiff_tag(e.tag); });
  return layout;
}

std::uint64_t RawLayout::row_bytes(std::uint64_t columns) const {
  const std::uint64_t per_pixel = planar == kPlanarSeparate ? 1 : samples;
  return (columns * per_pixel * bits + 7) / 8;
}

void RawLayout::check(const std::string &where, std::uint64_t file_size, RawReader reader) const {
  const bool as_dng = reader == RawReader::dng;
  // A camera's loader takes its pattern from its own tables where the
  // directory states none; the decoder's pattern is checked after its open.
  if (photometric == kPhotometricCfa && (as_dng || !cfa_repeat.empty() || !cfa_pattern.empty())) {
    if (cfa_layout != 1)
      throw Failure(where + ": the colour filter array is not a rectangular mosaic (CFA layout " + number(cfa_layout) +
                    ")");
    // Every cell one of the plane colours, and every colour in some cell:
    // a mosaic without one of them has no picture of that colour.
    std::vector<std::uint64_t> planes = cfa_planes;
    std::sort(planes.begin(), planes.end());
    // The road develops red, green and blue (plane colours 0, 1 and 2).
    bool known = cfa_repeat.size() == 2 && cfa_pattern.size() == cfa_repeat[0] * cfa_repeat[1] &&
                 std::adjacent_find(planes.begin(), planes.end()) == planes.end() && planes.size() == 3 &&
                 planes.back() < 3;
    std::vector<bool> seen(cfa_planes.size(), false);
    for (std::uint64_t cell : cfa_pattern) {
      if (cell < seen.size()) seen[cell] = true;
      else known = false;
    }
    if (!known || std::find(seen.begin(), seen.end(), false) != seen.end())
      throw Failure(where + ": the colour filter array's pattern does not hold each of its colours");
    refuse_unless_demosaiced(CfaPattern::of(*this), where);
  }
  if (as_dng) {
    if (bits_differ) throw Failure(where + ": samples of different bits in one pixel");
    if (sample_formats_differ || sample_format != kSampleFormatUnsigned)
      throw Failure(where + (sample_format == kSampleFormatFloat && !sample_formats_differ
                                 ? ": raw samples of floating-point numbers, which the road does not read"
                                 : ": raw samples that are not unsigned integers"));
    if (bits < 8 || bits > 16) throw Failure(where + ": samples of " + number(bits) + " bits, not 8 to 16");
    if (planar != kPlanarContiguous && planar != kPlanarSeparate)
      throw Failure(where + ": planar configuration " + number(planar) + ", which TIFF does not have");
    if (samples > 1 && planar != kPlanarContiguous) throw Failure(where + ": the samples are in separate planes");
    if (!is_dng_compression(compression))
      throw Failure(where + ": raw data of compression " + number(compression) + ", which is not a DNG's");
    // The decoder's loader of Deflate data reads floating-point samples
    // alone, and this decoder is built without the library it inflates by.
    if (compression == kCompressionDeflate)
      throw Failure(where + ": Deflate-compressed raw data (compression 8), which the decoder cannot decode");
  } else if (!is_camera_compression(compression)) {
    throw Failure(where + ": raw data of compression " + number(compression) +
                  ", which neither the road nor the decoder's camera formats read");
  }
  // The decoder reads an area past the image's rows from memory no sample
  // was written to.
  if (!active_area.empty() &&
      (active_area.size() != 4 || active_area[0] >= active_area[2] || active_area[1] >= active_area[3] ||
       active_area[2] > height || active_area[3] > width))
    throw Failure(where + ": the active area lies outside the raw image");
  levels.check(where);
  // A camera's loader reads its samples from where its own directory
  // starts them, whatever the pieces say; what it reads past the end of the
  // file the stream notes (see raw_stream.h).
  if (offsets.empty()) {
    if (as_dng) throw Failure(where + ": the raw image's strips or tiles do not cover its size");
    return;
  }

  std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;
  const std::uint64_t strips_per_plane = (height + piece_length - 1) / piece_length;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] > file_size || byte_counts[i] > file_size - offsets[i]) {
      // A DNG's pieces are as long as their counts. A camera's count may be
      // one its maker wrote wrong (see raw_decode.cpp), and its loader reads
      // what its picture needs: whether that is in the file the stream
      // tells (see raw_stream.h).
      if (as_dng) throw Failure(raw_cut_short_text(where));
      // What of it the file holds is the piece's all the same: a piece
      // that starts inside another is that one's data read twice.
      if (offsets[i] < file_size) pieces.push_back({offsets[i], file_size});
      continue;
    }
    for (const auto &[start, end] : reserved)
      if (offsets[i] < end && offsets[i] + byte_counts[i] > start)
        throw Failure(where + ": the raw data overlaps the file's header or directory");
    pieces.push_back({offsets[i], offsets[i] + byte_counts[i]});
    if (compression == kCompressionNone) {
      // A tile is whole, padding included; the last strip ends with the
      // image, though a writer may count it as whole. A camera may keep
      // its samples in wider words than its bits (12 bits in 16), so only
      // fewer bytes than the bits need are wrong whatever reads them.
      const std::uint64_t row = row_bytes(piece_width), whole = std::uint64_t{piece_length} * row;
      const std::uint64_t rows =
          tiled ? piece_length : std::min<std::uint64_t>(piece_length, height - i % strips_per_plane * piece_length);
      const std::uint64_t need = rows * row;
      if (byte_counts[i] < need || (as_dng && byte_counts[i] > std::max(need, whole) + kMostPadding))
        throw Failure(where + ": raw data of " + number(byte_counts[i]) + " bytes where its size and " +
                      number(bits) + "-bit samples need " + number(need));
    }
  }
  std::sort(pieces.begin(), pieces.end());
  for (std::size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i].first < pieces[i - 1].second) throw Failure(where + ": the raw image's strips or tiles overlap");
  if (!is_jpeg(compression, reader)) return;
  // A piece whose start the file ends before is one of a copy cut short,
  // whatever the pieces before it hold.
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::uint64_t in_file = offsets[i] < file_size ? file_size - offsets[i] : 0;
    if (in_file < 2 && byte_counts[i] > in_file) throw Failure(raw_cut_short_text(where));
  }
  const bool swapped_for_loader = !as_dng && pieces_start == PieceStart::swapped_jpeg;
  if (pieces_start != PieceStart::jpeg && !swapped_for_loader) throw Failure(where + ": the raw data is not JPEG");
}

bool RawLayout::has_dng_compression() const { return is_dng_compression(compression); }

}  // namespace korvel
