// The fields of an input that its readers take sizes, counts, offsets and
// kinds from, found at the format's own offsets, for the mutation harness
// (mutation_harness.h) to overwrite. Each finder reads only what it can
// bound-check and stops at the first thing that does not fit.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "mutation_harness.h"

namespace korvel::testing {

namespace mutation_fields {

inline std::uint32_t number(const std::string &bytes, std::size_t at, std::size_t size, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[at + (bigEndian ? i : size - 1 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

inline void field(std::vector<MutationField> &out, std::size_t offset, std::size_t size, bool bigEndian,
                  const std::string &name) {
  out.push_back({offset, size, bigEndian, false, name});
}

}  // namespace mutation_fields

// A TIFF structure at `base` of `bytes` (a whole file, or the TIFF inside an
// Exif segment): the header's offset, and for each of the first few
// directories its entry count, every entry's type, count and value or
// offset, and the link to the next directory.
inline std::vector<MutationField> tiffFields(const std::string &bytes, std::size_t base = 0,
                                             const std::string &prefix = "") {
  using namespace mutation_fields;
  std::vector<MutationField> out;
  if (bytes.size() < base + 8) return out;
  const bool big = bytes[base] == 'M';
  field(out, base + 4, 4, big, prefix + "first IFD offset");
  std::uint32_t ifd = number(bytes, base + 4, 4, big);
  for (int directory = 0; directory < 4 && ifd != 0 && base + ifd + 2 <= bytes.size(); ++directory) {
    const std::string name = prefix + "IFD" + std::to_string(directory);
    const std::size_t start = base + ifd;
    field(out, start, 2, big, name + " entry count");
    const std::uint32_t entries = number(bytes, start, 2, big);
    std::size_t at = start + 2;
    for (std::uint32_t e = 0; e < entries && at + 12 <= bytes.size(); ++e, at += 12) {
      const std::string tag = name + " tag " + std::to_string(number(bytes, at, 2, big));
      const std::uint32_t type = number(bytes, at + 2, 2, big);
      const std::uint32_t count = number(bytes, at + 4, 4, big);
      field(out, at + 2, 2, big, tag + " type");
      field(out, at + 4, 4, big, tag + " count");
      // A lone SHORT sits in the first two bytes of the value field.
      if (type == 3 && count == 1) field(out, at + 8, 2, big, tag + " value");
      else field(out, at + 8, 4, big, tag + " value");
    }
    if (at + 4 > bytes.size()) break;
    field(out, at, 4, big, name + " next IFD");
    ifd = number(bytes, at, 4, big);
  }
  return out;
}

// An ICC profile: the header's size, version, classes and colour spaces,
// the tag count, each tag's offset and size, and the first counts inside
// each tag's data (a curve's point count, a table's channel counts).
inline std::vector<MutationField> iccFields(const std::string &bytes) {
  using namespace mutation_fields;
  std::vector<MutationField> out;
  if (bytes.size() < 132) return out;
  field(out, 0, 4, true, "profile size");
  field(out, 8, 4, true, "version");
  field(out, 12, 4, true, "class");
  field(out, 16, 4, true, "data colour space");
  field(out, 20, 4, true, "connection space");
  field(out, 128, 4, true, "tag count");
  const std::uint32_t tags = number(bytes, 128, 4, true);
  for (std::uint32_t t = 0; t < tags && 132 + 12 * t + 12 <= bytes.size(); ++t) {
    const std::size_t at = 132 + 12 * t;
    const std::string name = "tag " + std::to_string(t);
    field(out, at + 4, 4, true, name + " offset");
    field(out, at + 8, 4, true, name + " size");
    const std::uint32_t offset = number(bytes, at + 4, 4, true);
    if (offset + 12 <= bytes.size()) {
      field(out, offset + 8, 4, true, name + " data count");
      out.push_back({offset + 8, 1, true, false, name + " data byte 8"});
      out.push_back({offset + 9, 1, true, false, name + " data byte 9"});
    }
  }
  return out;
}

// A JPEG's segments: every segment's length; the frame header's precision,
// height, width, component count and each component's sampling and table;
// the scan header's component count; and the TIFF structure of an Exif
// APP1 segment.
inline std::vector<MutationField> jpegFields(const std::string &bytes) {
  using namespace mutation_fields;
  std::vector<MutationField> out;
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xFF) {
    const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
    const std::string name = "marker " + hexValue(marker);
    const std::uint32_t length = number(bytes, at + 2, 2, true);
    field(out, at + 2, 2, true, name + " length");
    const std::size_t body = at + 4;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC &&
        body + 6 <= bytes.size()) {
      out.push_back({body, 1, true, false, name + " precision"});
      field(out, body + 1, 2, true, name + " height");
      field(out, body + 3, 2, true, name + " width");
      out.push_back({body + 5, 1, true, false, name + " components"});
      const std::uint32_t components = static_cast<std::uint8_t>(bytes[body + 5]);
      for (std::uint32_t c = 0; c < components && body + 6 + 3 * c + 3 <= bytes.size(); ++c) {
        out.push_back({body + 7 + 3 * c, 1, true, false, name + " component sampling"});
        out.push_back({body + 8 + 3 * c, 1, true, false, name + " component table"});
      }
    }
    if (marker == 0xDA) {
      if (body < bytes.size()) out.push_back({body, 1, true, false, name + " components"});
      break;
    }
    if (marker == 0xE1 && body + 6 <= bytes.size() && bytes.compare(body, 6, std::string("Exif\0\0", 6)) == 0) {
      const std::vector<MutationField> exif = tiffFields(bytes, body + 6, "Exif ");
      out.insert(out.end(), exif.begin(), exif.end());
    }
    if (marker == 0xE2 && body + 14 <= bytes.size() && bytes.compare(body, 12, std::string("ICC_PROFILE\0", 12)) == 0) {
      out.push_back({body + 12, 1, true, false, name + " ICC chunk number"});
      out.push_back({body + 13, 1, true, false, name + " ICC chunk count"});
      const std::size_t start = body + 14, end = std::min(bytes.size(), at + 2 + length);
      for (MutationField profile : iccFields(bytes.substr(start, end > start ? end - start : 0))) {
        profile.offset += start;
        profile.name = "ICC " + profile.name;
        out.push_back(profile);
      }
    }
    at += 2 + length;
  }
  return out;
}

// A Windows bitmap's file and information headers.
inline std::vector<MutationField> bmpFields() {
  const struct {
    std::size_t offset, size;
    const char *name;
  } table[] = {{2, 4, "bfSize"},         {10, 4, "bfOffBits"},   {14, 4, "biSize"},
               {18, 4, "biWidth"},       {22, 4, "biHeight"},    {26, 2, "biPlanes"},
               {28, 2, "biBitCount"},    {30, 4, "biCompression"}, {34, 4, "biSizeImage"},
               {46, 4, "biClrUsed"},     {50, 4, "biClrImportant"}};
  std::vector<MutationField> out;
  for (const auto &row : table) out.push_back({row.offset, row.size, false, false, row.name});
  return out;
}

// Every run of decimal digits of a text (at most `most` of them), for
// texts whose numbers are sizes, counts and values.
inline std::vector<MutationField> textNumberFields(const std::string &text, std::size_t most = 200) {
  std::vector<MutationField> out;
  for (std::size_t at = 0; at < text.size() && out.size() < most;) {
    if (std::isdigit(static_cast<unsigned char>(text[at])) == 0) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    out.push_back({at, end - at, false, true, "number at " + std::to_string(at)});
    at = end;
  }
  return out;
}

}  // namespace korvel::testing
