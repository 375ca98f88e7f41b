#include "raw_layout.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>

#include "failure.h"

namespace korvel {
namespace {

constexpr std::uint16_t kPhotometricCfa = 32803;
constexpr std::uint16_t kPhotometricLinearRaw = 34892;
constexpr std::uint16_t kActiveArea = 50829;
constexpr std::uint16_t kCompressionNone = 1;
constexpr std::uint16_t kCompressionLosslessJpeg = 7;
constexpr std::uint16_t kCompressionDeflate = 8;
constexpr std::uint16_t kCompressionLossyJpeg = 34892;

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

// libtiff's first error, for the failure's text; its warnings (tags it does
// not know, a DNG's private ones among them) are of no use to the user.
// Some of its texts begin with the file's name, which the failure gives.
struct LibtiffError {
  std::string file, text;
};
int note_error(TIFF *, void *user, const char *, const char *format, va_list arguments) {
  auto &error = *static_cast<LibtiffError *>(user);
  if (error.text.empty()) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    error.text = line;
    if (error.text.starts_with(error.file + ": ")) error.text.erase(0, error.file.size() + 2);
  }
  return 1;
}
int ignore_warning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

struct TiffClose {
  void operator()(TIFF *tif) const { TIFFClose(tif); }
};
struct OptionsFree {
  void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

template <typename T>
T field_or(TIFF *tif, ttag_t tag, T otherwise) {
  T value{};
  return TIFFGetFieldDefaulted(tif, tag, &value) == 1 ? value : otherwise;
}

bool is_full_resolution(TIFF *tif) { return field_or<std::uint32_t>(tif, TIFFTAG_SUBFILETYPE, 0) == 0; }

// A photometric interpretation libtiff cannot read (of a type it does not
// take) is no reason to pass the directory by: the decoder reads it.
bool is_raw_photometric(TIFF *tif) {
  const auto photometric = field_or<std::uint16_t>(tif, TIFFTAG_PHOTOMETRIC, 0);
  return photometric == kPhotometricCfa || photometric == kPhotometricLinearRaw;
}

// The bytes one value of a TIFF type takes (0 for a type TIFF lacks).
std::uint64_t type_size(std::uint32_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 0;
  }
}

// The file's own bytes, for the values libtiff does not give as written:
// it makes up strip sizes it finds implausible and cuts one large strip
// into many, where the road must see what the decoder will read.
class FileBytes {
 public:
  FileBytes(const std::filesystem::path &path, bool big_endian) : in_(path, std::ios::binary), big_(big_endian) {
    std::error_code error;
    size_ = std::filesystem::file_size(path, error);
    if (error) size_ = 0;
  }
  // `count` bytes at `offset`, or none when they lie past the end.
  std::optional<std::vector<std::uint8_t>> at(std::uint64_t offset, std::uint64_t count) {
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(count));
    if (!in_) return std::nullopt;
    return bytes;
  }
  std::uint32_t number(const std::uint8_t *at, int size) const {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | at[big_ ? i : size - 1 - i];
    return v;
  }
  // The directory's entries, 12 bytes each; none when it lies past the end.
  std::vector<std::uint8_t> entries(std::uint64_t directory) {
    const auto count = at(directory, 2);
    if (!count) return {};
    return at(directory + 2, 12 * std::uint64_t{number(count->data(), 2)}).value_or(std::vector<std::uint8_t>());
  }
  // Where an entry's values lie when they are not inside it: [start, end).
  std::optional<std::pair<std::uint64_t, std::uint64_t>> kept_after(const std::uint8_t *entry) const {
    const std::uint64_t bytes = type_size(number(entry + 2, 2)) * number(entry + 4, 4);
    if (bytes <= 4) return std::nullopt;
    const std::uint64_t start = number(entry + 8, 4);
    return std::pair{start, start + bytes};
  }
  // The values of the BYTE, SHORT, LONG or RATIONAL entry `tag` among
  // `entries`; none when it is missing, of another type, or its values lie
  // past the end.
  std::vector<double> values(const std::vector<std::uint8_t> &entries, std::uint16_t tag) {
    for (std::size_t e = 0; e + 12 <= entries.size(); e += 12) {
      const std::uint8_t *entry = entries.data() + e;
      if (number(entry, 2) != tag) continue;
      const std::uint32_t type = number(entry + 2, 2), count = number(entry + 4, 4);
      if ((type != 1 && type != 3 && type != 4 && type != 5) || count > kMostPieces) return {};
      const auto kept = kept_after(entry);
      const std::optional<std::vector<std::uint8_t>> bytes =
          kept ? at(kept->first, kept->second - kept->first) : std::vector<std::uint8_t>(entry + 8, entry + 12);
      if (!bytes) return {};
      std::vector<double> out;
      const int size = static_cast<int>(type == 5 ? 4 : type_size(type));
      for (std::uint32_t i = 0; i < count; ++i) {
        if (type != 5) {
          out.push_back(number(bytes->data() + size * i, size));
          continue;
        }
        const std::uint32_t numerator = number(bytes->data() + 8 * i, 4);
        const std::uint32_t denominator = number(bytes->data() + 8 * i + 4, 4);
        out.push_back(denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator);
      }
      return out;
    }
    return {};
  }

 private:
  std::ifstream in_;
  bool big_;
  std::uint64_t size_ = 0;
};

std::vector<std::uint64_t> whole(const std::vector<double> &values) {
  return std::vector<std::uint64_t>(values.begin(), values.end());
}

// The layout of the directory libtiff has in hand.
RawLayout layout_of(TIFF *tif, const std::filesystem::path &path) {
  RawLayout layout;
  layout.directory_offset = TIFFCurrentDirOffset(tif);
  layout.big_endian = TIFFIsBigEndian(tif) != 0;
  layout.width = field_or<std::uint32_t>(tif, TIFFTAG_IMAGEWIDTH, 0);
  layout.height = field_or<std::uint32_t>(tif, TIFFTAG_IMAGELENGTH, 0);
  layout.samples = field_or<std::uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  layout.bits = field_or<std::uint16_t>(tif, TIFFTAG_BITSPERSAMPLE, 1);
  layout.compression = field_or<std::uint16_t>(tif, TIFFTAG_COMPRESSION, kCompressionNone);
  layout.photometric = field_or<std::uint16_t>(tif, TIFFTAG_PHOTOMETRIC, 0);
  layout.planar = field_or<std::uint16_t>(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::uint16_t cfa_layout = 1;
  if (TIFFGetField(tif, TIFFTAG_CFALAYOUT, &cfa_layout) == 1) layout.cfa_layout = cfa_layout;
  layout.tiled = TIFFIsTiled(tif) != 0;
  if (layout.tiled) {
    layout.piece_width = field_or<std::uint32_t>(tif, TIFFTAG_TILEWIDTH, 0);
    layout.piece_length = field_or<std::uint32_t>(tif, TIFFTAG_TILELENGTH, 0);
  } else {
    layout.piece_width = layout.width;
    layout.piece_length = std::min(field_or<std::uint32_t>(tif, TIFFTAG_ROWSPERSTRIP, layout.height), layout.height);
  }

  FileBytes file(path, layout.big_endian);
  const std::vector<std::uint8_t> entries = file.entries(layout.directory_offset);
  layout.directory_entries = static_cast<std::uint32_t>(entries.size() / 12);
  layout.reserved.push_back({0, 8});
  layout.reserved.push_back({layout.directory_offset, layout.directory_offset + 2 + entries.size() + 4});
  for (std::size_t e = 0; e + 12 <= entries.size(); e += 12)
    if (const auto kept = file.kept_after(entries.data() + e)) layout.reserved.push_back(*kept);
  layout.cfa_repeat = whole(file.values(entries, TIFFTAG_CFAREPEATPATTERNDIM));
  layout.cfa_pattern = whole(file.values(entries, TIFFTAG_CFAPATTERN));
  if (std::vector<std::uint64_t> planes = whole(file.values(entries, TIFFTAG_CFAPLANECOLOR)); !planes.empty())
    layout.cfa_planes = std::move(planes);
  layout.active_area = whole(file.values(entries, kActiveArea));
  layout.black_levels = file.values(entries, TIFFTAG_BLACKLEVEL);
  layout.white_levels = file.values(entries, TIFFTAG_WHITELEVEL);

  if (layout.piece_width == 0 || layout.piece_length == 0) return layout;  // the check refuses it
  const std::uint64_t across = (std::uint64_t{layout.width} + layout.piece_width - 1) / layout.piece_width;
  const std::uint64_t down = (std::uint64_t{layout.height} + layout.piece_length - 1) / layout.piece_length;
  const std::uint64_t planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
  const std::uint64_t pieces = across * down * planes;
  std::vector<std::uint64_t> offsets =
      whole(file.values(entries, layout.tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS));
  std::vector<std::uint64_t> byte_counts =
      whole(file.values(entries, layout.tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS));
  if (offsets.size() != pieces || byte_counts.size() != pieces) return layout;
  layout.offsets = std::move(offsets);
  layout.byte_counts = std::move(byte_counts);
  layout.pieces_start_as_jpeg = true;
  for (std::uint64_t offset : layout.offsets) {
    const auto start = file.at(offset, 2);
    if (!start || (*start)[0] != 0xFF || (*start)[1] != 0xD8) layout.pieces_start_as_jpeg = false;
  }
  return layout;
}

std::string number(std::uint64_t n) { return std::to_string(n); }

}  // namespace

std::optional<RawLayout> RawLayout::read(const std::filesystem::path &path, const std::string &where) {
  LibtiffError error{path.string(), ""};
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &note_error, &error);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &ignore_warning, nullptr);
  // "m": read, not map: a file cut short under the map would end the
  // program on the first read past its end. "c": strips as written.
  std::unique_ptr<TIFF, TiffClose> tif(TIFFOpenExt(path.c_str(), "rmc", options.get()));
  if (!tif) throw Failure(where + ": " + (error.text.empty() ? "not a TIFF file" : error.text));

  // The main chain first, then the sub-directories each names, where DNG
  // writers put the raw image behind a preview.
  std::vector<std::uint64_t> directories;
  std::vector<std::uint64_t> subdirectories;
  do {
    directories.push_back(TIFFCurrentDirOffset(tif.get()));
    std::uint16_t count = 0;
    std::uint64_t *offsets = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_SUBIFD, &count, &offsets) == 1)
      for (std::uint16_t i = 0; i < count && subdirectories.size() < kMostDirectories; ++i)
        subdirectories.push_back(offsets[i]);
  } while (directories.size() < kMostDirectories && TIFFReadDirectory(tif.get()) == 1);
  directories.insert(directories.end(), subdirectories.begin(), subdirectories.end());

  // The decoder's choice among the full-resolution images: a raw one, of
  // the most sample bits, the first of equals.
  std::optional<std::uint64_t> chosen;
  std::pair<bool, std::uint64_t> best{false, 0};
  for (std::uint64_t offset : directories) {
    if (TIFFSetSubDirectory(tif.get(), offset) != 1 || !is_full_resolution(tif.get())) continue;
    const std::pair<bool, std::uint64_t> rank{
        is_raw_photometric(tif.get()), std::uint64_t{field_or<std::uint32_t>(tif.get(), TIFFTAG_IMAGEWIDTH, 0)} *
                                           field_or<std::uint32_t>(tif.get(), TIFFTAG_IMAGELENGTH, 0) *
                                           field_or<std::uint16_t>(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 1) *
                                           field_or<std::uint16_t>(tif.get(), TIFFTAG_BITSPERSAMPLE, 1)};
    if (!chosen || rank > best) chosen = offset, best = rank;
  }
  if (!chosen || TIFFSetSubDirectory(tif.get(), *chosen) != 1) return std::nullopt;
  return layout_of(tif.get(), path);
}

std::uint64_t RawLayout::row_bytes(std::uint64_t columns) const {
  const std::uint64_t per_pixel = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
  return (columns * per_pixel * bits + 7) / 8;
}

void RawLayout::check(const std::string &where, std::uint64_t file_size) const {
  if (photometric == kPhotometricCfa) {
    if (cfa_layout != 1)
      throw Failure(where + ": the colour filter array is not a rectangular mosaic (CFA layout " + number(cfa_layout) +
                    ")");
    // Every cell one of the plane colours, and every colour in some cell:
    // a mosaic without one of them has no picture of that colour.
    std::vector<std::uint64_t> planes = cfa_planes;
    std::sort(planes.begin(), planes.end());
    // The road develops red, green and blue (plane colours 0, 1 and 2).
    bool known = cfa_repeat.size() == 2 && cfa_pattern.size() == cfa_repeat[0] * cfa_repeat[1] &&
                 std::adjacent_find(planes.begin(), planes.end()) == planes.end() && planes.back() < 3;
    std::vector<bool> seen(cfa_planes.size(), false);
    for (std::uint64_t cell : cfa_pattern) {
      if (cell < seen.size()) seen[cell] = true;
      else known = false;
    }
    if (!known || std::find(seen.begin(), seen.end(), false) != seen.end())
      throw Failure(where + ": the colour filter array's pattern does not hold each of its colours");
  }
  if (bits < 8 || bits > 16) throw Failure(where + ": samples of " + number(bits) + " bits, not 8 to 16");
  if (samples > 1 && planar != PLANARCONFIG_CONTIG) throw Failure(where + ": the samples are in separate planes");
  if (compression != kCompressionNone && compression != kCompressionLosslessJpeg &&
      compression != kCompressionDeflate && compression != kCompressionLossyJpeg)
    throw Failure(where + ": raw data of compression " + number(compression) + ", which is not a DNG's");
  // The decoder reads an area past the image's rows from memory no sample
  // was written to.
  if (!active_area.empty() &&
      (active_area.size() != 4 || active_area[0] >= active_area[2] || active_area[1] >= active_area[3] ||
       active_area[2] > height || active_area[3] > width))
    throw Failure(where + ": the active area lies outside the raw image");
  if (!black_levels.empty() && !white_levels.empty()) {
    const double black = *std::max_element(black_levels.begin(), black_levels.end());
    const double white = *std::min_element(white_levels.begin(), white_levels.end());
    if (black >= white)
      throw Failure(where + ": black level " + number(static_cast<std::uint64_t>(black)) +
                    " at or above the white level " + number(static_cast<std::uint64_t>(white)));
  }
  if (offsets.empty()) throw Failure(where + ": the raw image's strips or tiles do not cover its size");

  std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;
  const std::uint64_t strips_per_plane = (height + piece_length - 1) / piece_length;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] > file_size || byte_counts[i] > file_size - offsets[i])
      throw Failure(where + ": unexpected end of file");
    for (const auto &[start, end] : reserved)
      if (offsets[i] < end && offsets[i] + byte_counts[i] > start)
        throw Failure(where + ": the raw data overlaps the file's header or directory");
    pieces.push_back({offsets[i], offsets[i] + byte_counts[i]});
    if (compression == kCompressionNone) {
      // A tile is whole, padding included; the last strip ends with the
      // image, though a writer may count it as whole.
      const std::uint64_t row = row_bytes(piece_width), whole = std::uint64_t{piece_length} * row;
      const std::uint64_t rows =
          tiled ? piece_length : std::min<std::uint64_t>(piece_length, height - i % strips_per_plane * piece_length);
      const std::uint64_t need = rows * row;
      if (byte_counts[i] < need || byte_counts[i] > std::max(need, whole) + kMostPadding)
        throw Failure(where + ": raw data of " + number(byte_counts[i]) + " bytes where its size and " +
                      number(bits) + "-bit samples need " + number(need));
    }
  }
  std::sort(pieces.begin(), pieces.end());
  for (std::size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i].first < pieces[i - 1].second) throw Failure(where + ": the raw image's strips or tiles overlap");
  if ((compression == kCompressionLosslessJpeg || compression == kCompressionLossyJpeg) && !pieces_start_as_jpeg)
    throw Failure(where + ": the raw data is not JPEG");
}

}  // namespace korvel
