#include "tiff_directory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "failure.h"
#include "tiff_tags.h"

namespace korvel {
namespace {

using namespace tiff;

// The bytes one value of a TIFF type takes (0 for a type TIFF lacks).
std::uint64_t type_size(std::uint16_t type) {
  switch (type) {
    case kByte: case kAscii: case kSbyte: case kUndefined: return 1;
    case kShort: case kSshort: return 2;
    case kLong: case kSlong: case kFloat: case kIfd: return 4;
    case kRational: case kSrational: case kDouble: return 8;
    default: return 0;
  }
}

constexpr unsigned bit(std::uint16_t type) { return 1u << type; }

// The types the format allows for a tag the road or the decoder reads a
// picture by, and how many values it takes.
struct TagRule {
  std::uint16_t tag;
  unsigned types;
  std::uint32_t most;  // values at the most; 0: any number
  const char *name;
};
// Values at the most of a tag whose count the format ties to the pattern's
// cells or the samples: far more than any camera's, and few enough that a
// count of billions costs nothing to refuse.
constexpr std::uint32_t kMostValues = 4096;
// Values at the most of a tag whose count the format leaves open (strips,
// tiles, tables, texts): far more than a real raw's, and a bound on what
// reading one costs.
constexpr std::uint32_t kMostListed = 1u << 20;
constexpr unsigned kShortOrLong = bit(kShort) | bit(kLong);
constexpr TagRule kRules[] = {
    {254, bit(kLong), 1, "new subfile type"},
    {256, kShortOrLong, 1, "image width"},
    {257, kShortOrLong, 1, "image length"},
    {258, bit(kShort), kMostValues, "bits per sample"},
    {259, bit(kShort), 1, "compression"},
    {262, bit(kShort), 1, "photometric interpretation"},
    {271, bit(kAscii), 0, "make"},
    {272, bit(kAscii), 0, "model"},
    {273, kShortOrLong, 0, "strip offsets"},
    {274, bit(kShort), 1, "orientation"},
    {277, bit(kShort), 1, "samples per pixel"},
    {278, kShortOrLong, 1, "rows per strip"},
    {279, kShortOrLong, 0, "strip byte counts"},
    {284, bit(kShort), 1, "planar configuration"},
    {322, kShortOrLong, 1, "tile width"},
    {323, kShortOrLong, 1, "tile length"},
    {324, bit(kLong), 0, "tile offsets"},
    {325, kShortOrLong, 0, "tile byte counts"},
    {330, bit(kLong) | bit(kIfd), kMostValues, "sub-directories"},
    {339, bit(kShort), kMostValues, "sample format"},
    {33421, bit(kShort), kMostValues, "CFA repeat pattern dim"},
    {33422, bit(kByte), kMostValues, "CFA pattern"},
    {50706, bit(kByte), kMostValues, "DNG version"},
    {50707, bit(kByte), kMostValues, "DNG backward version"},
    {50710, bit(kByte), kMostValues, "CFA plane colour"},
    {50711, bit(kShort), 1, "CFA layout"},
    {50712, bit(kShort), 0, "linearization table"},
    {50713, bit(kShort), kMostValues, "black level repeat dim"},
    {50714, kShortOrLong | bit(kRational), kMostValues, "black level"},
    {50715, bit(kSrational), 0, "black level delta H"},
    {50716, bit(kSrational), 0, "black level delta V"},
    {50717, kShortOrLong, kMostValues, "white level"},
    {50721, bit(kSrational), kMostValues, "colour matrix 1"},
    {50722, bit(kSrational), kMostValues, "colour matrix 2"},
    {50728, bit(kShort) | bit(kRational), kMostValues, "as-shot neutral"},
    {50778, bit(kShort), 1, "calibration illuminant 1"},
    {50779, bit(kShort), 1, "calibration illuminant 2"},
    {50829, kShortOrLong, kMostValues, "active area"},
    {50830, kShortOrLong, kMostValues, "masked areas"},
};

// Names of tags the strict reading has no rule for, whose values it only
// checks lie inside the file: what a user can look for in the file.
constexpr std::pair<std::uint16_t, const char *> kSideTagNames[] = {
    {270, "image description"}, {305, "software"}, {306, "date and time"}, {513, "JPEG thumbnail offset"},
    {514, "JPEG thumbnail length"}, {700, "XMP metadata"}, {33432, "copyright"}, {33723, "IPTC metadata"},
    {34665, "EXIF directory"}, {34675, "ICC profile"}, {34853, "GPS directory"}, {50708, "unique camera model"},
    {50740, "DNG private data"}, {51008, "opcode list 1"}, {51009, "opcode list 2"}, {51022, "opcode list 3"},
};

constexpr std::uint16_t kJpegThumbnailOffset = 513, kJpegThumbnailLength = 514;
constexpr std::uint16_t kCfaPhotometric = 32803, kLinearRawPhotometric = 34892;

const char *type_name(std::uint16_t type) {
  static constexpr const char *kNames[] = {"",      "BYTE",  "ASCII",     "SHORT", "LONG",   "RATIONAL", "SBYTE",
                                           "UNDEFINED", "SSHORT", "SLONG", "SRATIONAL", "FLOAT", "DOUBLE", "IFD"};
  return kNames[type];
}

const TagRule *rule_of(std::uint16_t tag) {
  const auto *rule = std::find_if(std::begin(kRules), std::end(kRules), [&](const TagRule &r) { return r.tag == tag; });
  return rule == std::end(kRules) ? nullptr : rule;
}

std::uint64_t read_number(std::span<const std::uint8_t> file, bool big, std::uint64_t at, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v = (v << 8) | file[at + (big ? i : size - 1 - i)];
  return v;
}

}  // namespace

std::optional<bool> TiffDirectory::big_endian_of(std::span<const std::uint8_t> file) {
  if (file.size() < 8) return std::nullopt;
  if (file[0] == 'I' && file[1] == 'I' && file[2] == 42 && file[3] == 0) return false;
  if (file[0] == 'M' && file[1] == 'M' && file[2] == 0 && file[3] == 42) return true;
  return std::nullopt;
}

std::uint64_t TiffDirectory::first_offset(std::span<const std::uint8_t> file, bool big_endian) {
  return read_number(file, big_endian, 4, 4);
}

bool TiffDirectory::names_tag(const RawFile &file, bool big_endian, std::uint64_t offset, std::uint16_t tag) {
  return entry_value(file, big_endian, offset, tag).has_value();
}

std::optional<std::uint64_t> TiffDirectory::entry_value(const RawFile &file, bool big_endian, std::uint64_t offset,
                                                        std::uint16_t tag) {
  const std::uint64_t size = file.size();
  if (offset > size || size - offset < 2) return std::nullopt;
  const std::uint64_t count = read_number(file.bytes(offset, 2), big_endian, 0, 2);
  const std::vector<std::uint8_t> entries = file.bytes(offset + 2, std::min(12 * count, (size - offset - 2) / 12 * 12));
  for (std::uint64_t i = 0; 12 * i < entries.size(); ++i)
    if (read_number(entries, big_endian, 12 * i, 2) == tag) return read_number(entries, big_endian, 12 * i + 8, 4);
  return std::nullopt;
}

bool TiffDirectory::has_rule(std::uint16_t tag) { return rule_of(tag) != nullptr; }

std::string TiffDirectory::tag_text(std::uint16_t tag) {
  const char *name = nullptr;
  if (const TagRule *rule = rule_of(tag)) name = rule->name;
  for (const auto &[side, side_name] : kSideTagNames)
    if (side == tag) name = side_name;
  return "tag " + std::to_string(tag) + (name ? std::string(" (") + name + ")" : "");
}

void TiffDirectory::check_images_inside(std::uint64_t size, bool raw_image, const std::string &where) const {
  const std::uint64_t subfile = number(kNewSubfileType, 0), photometric = number(kPhotometric, 0);
  // A raw image's own strips or tiles are judged with the rest of its
  // layout, or by what the decoder reads of them.
  const bool raw =
      raw_image || (subfile == 0 && (photometric == kCfaPhotometric || photometric == kLinearRawPhotometric));
  const std::string kind = raw            ? "the raw image"
                           : subfile & 1  ? "the preview image"
                           : subfile == 0 ? "the full-resolution image"
                                          : "the image of new subfile type " + std::to_string(subfile);
  const std::string image = kind + " whose directory lies at byte " + std::to_string(offset);
  const auto past = [&](std::uint64_t at, std::uint64_t bytes) { return at > size || bytes > size - at; };
  // A JPEG thumbnail is no part of a raw image, whichever directory names
  // it.
  if (find(kJpegThumbnailOffset) && past(number(kJpegThumbnailOffset, 0), number(kJpegThumbnailLength, 0)))
    throw Failure(where + ": unexpected end of file: the JPEG thumbnail (tags 513 and 514) of " + image +
                  " runs past it");
  if (raw) return;
  const bool tiled = find(kTileOffsets) != nullptr;
  const std::vector<double> offsets = numbers(tiled ? kTileOffsets : kStripOffsets);
  const std::vector<double> counts = numbers(tiled ? kTileByteCounts : kStripByteCounts);
  for (std::size_t i = 0; i < std::min(offsets.size(), counts.size()); ++i)
    if (past(static_cast<std::uint64_t>(offsets[i]), static_cast<std::uint64_t>(counts[i])))
      throw Failure(where + ": unexpected end of file: the " + (tiled ? "tiles" : "strips") + " of " + image +
                    " run past it");
}

TiffDirectory TiffDirectory::read(const RawFile &file, bool big_endian, std::uint64_t offset,
                                  const std::string &where, bool raw_image) {
  TiffDirectory directory;
  directory.big_ = big_endian;
  directory.offset = offset;
  const std::uint64_t size = file.size();
  const std::string cut_off =
      where + ": unexpected end of file: the directory at byte " + std::to_string(offset) + " runs past it";
  if (offset > size || size - offset < 2) throw Failure(cut_off);
  const std::uint64_t count = read_number(file.bytes(offset, 2), big_endian, 0, 2);
  // The link to the next directory is part of the directory: one cut off
  // before it is a file cut short, not a last directory.
  if (size - offset - 2 < 12 * count + 4) throw Failure(cut_off);
  const std::vector<std::uint8_t> block = file.bytes(offset + 2, 12 * count + 4);
  for (std::uint64_t i = 0; i < count; ++i) {
    Entry e;
    e.at = offset + 2 + 12 * i;
    e.tag = static_cast<std::uint16_t>(read_number(block, big_endian, 12 * i, 2));
    e.type = static_cast<std::uint16_t>(read_number(block, big_endian, 12 * i + 2, 2));
    e.count = static_cast<std::uint32_t>(read_number(block, big_endian, 12 * i + 4, 4));
    const TagRule *rule = rule_of(e.tag);
    const std::string tag = tag_text(e.tag);
    if (type_size(e.type) == 0)
      throw Failure(where + ": " + tag + " is of type " + std::to_string(e.type) + ", which TIFF does not have");
    if (rule) {
      if ((rule->types & bit(e.type)) == 0)
        throw Failure(where + ": " + tag + " is of type " + type_name(e.type) +
                      ", which the format does not allow for it");
      if (e.count == 0 || e.count > (rule->most != 0 ? rule->most : kMostListed))
        throw Failure(where + ": " + tag + " has " + std::to_string(e.count) + " values");
    }
    e.size = type_size(e.type) * e.count;
    e.values = e.size <= 4 ? e.at + 8 : read_number(block, big_endian, 12 * i + 8, 4);
    if (e.values > size || e.size > size - e.values)
      throw Failure(where + ": unexpected end of file: the value of " + tag + " runs past it");
    if (directory.find(e.tag)) throw Failure(where + ": " + tag + " is written twice in one directory");
    directory.entries.push_back(e);
    std::vector<std::uint8_t> &values = directory.values_.emplace_back();
    // A JPEG thumbnail's place is read to check that it lies inside the file.
    const bool kept = rule || ((e.tag == kJpegThumbnailOffset || e.tag == kJpegThumbnailLength) && e.count == 1 &&
                               (e.type == kShort || e.type == kLong));
    if (kept && e.size <= 4) values.assign(block.begin() + 12 * i + 8, block.begin() + 12 * i + 8 + e.size);
    else if (kept) values = file.bytes(e.values, e.size);
  }
  directory.next = read_number(block, big_endian, 12 * count, 4);
  directory.check_images_inside(size, raw_image, where);
  return directory;
}

const TiffDirectory::Entry *TiffDirectory::find(std::uint16_t tag) const {
  const auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry &entry) { return entry.tag == tag; });
  return e == entries.end() ? nullptr : &*e;
}

std::vector<double> TiffDirectory::numbers(std::uint16_t tag) const {
  const Entry *e = find(tag);
  if (!e) return {};
  std::vector<double> out;
  // The entry's values as they were read from the file.
  const std::vector<std::uint8_t> &file_ = values_[static_cast<std::size_t>(e - entries.data())];
  if (file_.size() != e->size) return {};  // a tag the road does not read
  out.reserve(e->count);
  const int size = static_cast<int>(type_size(e->type));
  for (std::uint64_t i = 0; i < e->count; ++i) {
    const std::uint64_t at = size * i;
    switch (e->type) {
      case kRational: case kSrational: {
        const std::uint64_t n = read_number(file_, big_, at, 4), d = read_number(file_, big_, at + 4, 4);
        const bool sign = e->type == kSrational;
        const double numerator = sign ? static_cast<std::int32_t>(n) : static_cast<double>(n);
        const double denominator = sign ? static_cast<std::int32_t>(d) : static_cast<double>(d);
        out.push_back(denominator == 0 ? std::numeric_limits<double>::quiet_NaN() : numerator / denominator);
        break;
      }
      case kSbyte: out.push_back(static_cast<std::int8_t>(read_number(file_, big_, at, 1))); break;
      case kSshort: out.push_back(static_cast<std::int16_t>(read_number(file_, big_, at, 2))); break;
      case kSlong: out.push_back(static_cast<std::int32_t>(read_number(file_, big_, at, 4))); break;
      case kFloat: case kDouble: out.push_back(0.0); break;  // no tag the road reads is of these
      default: out.push_back(static_cast<double>(read_number(file_, big_, at, size)));
    }
  }
  return out;
}

std::uint64_t TiffDirectory::number(std::uint16_t tag, std::uint64_t otherwise) const {
  const std::vector<double> values = numbers(tag);
  return values.empty() ? otherwise : static_cast<std::uint64_t>(values.front());
}

}  // namespace korvel
