// Small PE32 files built byte by byte for the reader's tests: a DOS header,
// the PE signature, a COFF header, a 224-byte optional header and a section
// table, with fields that each test can set to anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::testing {

// Little-endian writes into a growing byte string.
struct ByteWriter {
  std::vector<std::uint8_t> bytes;

  void fit(std::size_t end) {
    if (bytes.size() < end) bytes.resize(end, 0);
  }
  void u8(std::size_t offset, std::uint8_t v) {
    fit(offset + 1);
    bytes[offset] = v;
  }
  void u16(std::size_t offset, std::uint16_t v) {
    fit(offset + 2);
    for (int i = 0; i < 2; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void u32(std::size_t offset, std::uint32_t v) {
    fit(offset + 4);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // The text's bytes followed by a zero byte.
  void text(std::size_t offset, std::string_view s) {
    fit(offset + s.size() + 1);
    for (std::size_t i = 0; i < s.size(); ++i) bytes[offset + i] = static_cast<std::uint8_t>(s[i]);
    bytes[offset + s.size()] = 0;
  }
};

struct PeBuilder {
  static constexpr std::uint32_t kLfanew = 0x40;
  static constexpr std::uint32_t kOptional = kLfanew + 24;
  static constexpr std::uint32_t kSectionTable = kOptional + 224;

  struct Section {
    std::uint32_t virtual_address = 0;
    std::uint32_t virtual_size = 0;
    std::uint32_t raw_pointer = 0;
    std::vector<std::uint8_t> data;
    // SizeOfRawData when it should differ from data.size().
    std::optional<std::uint32_t> raw_size;
  };

  std::uint16_t magic = 0x10B;
  std::uint32_t image_base = 0x10000000;
  std::uint32_t size_of_image = 0x4000;
  std::uint32_t size_of_headers = 0x400;
  std::uint32_t export_rva = 0;
  std::uint32_t export_size = 0;
  std::uint32_t import_rva = 0;
  std::optional<std::uint16_t> section_count;  // NumberOfSections when it should lie
  std::vector<Section> sections;

  std::vector<std::uint8_t> build() const {
    ByteWriter w;
    w.u8(0, 'M');
    w.u8(1, 'Z');
    w.u32(0x3C, kLfanew);
    w.u32(kLfanew, 0x00004550);
    w.u16(kLfanew + 4, 0x14C);
    w.u16(kLfanew + 6, section_count.value_or(static_cast<std::uint16_t>(sections.size())));
    w.u16(kLfanew + 20, 224);
    w.u16(kOptional, magic);
    w.u32(kOptional + 28, image_base);
    w.u32(kOptional + 56, size_of_image);
    w.u32(kOptional + 60, size_of_headers);
    w.u32(kOptional + 92, 16);  // NumberOfRvaAndSizes
    w.u32(kOptional + 96, export_rva);
    w.u32(kOptional + 100, export_size);
    w.u32(kOptional + 104, import_rva);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const Section &s = sections[i];
      const std::size_t entry = kSectionTable + 40 * i;
      w.text(entry, ".s" + std::to_string(i));
      w.u32(entry + 8, s.virtual_size);
      w.u32(entry + 12, s.virtual_address);
      w.u32(entry + 16, s.raw_size.value_or(static_cast<std::uint32_t>(s.data.size())));
      w.u32(entry + 20, s.raw_pointer);
    }
    w.fit(kSectionTable + 40 * sections.size());
    for (const Section &s : sections) {
      if (s.data.empty()) continue;
      w.fit(s.raw_pointer + s.data.size());
      std::copy(s.data.begin(), s.data.end(), w.bytes.begin() + s.raw_pointer);
    }
    return w.bytes;
  }
};

}  // namespace korvel::testing
