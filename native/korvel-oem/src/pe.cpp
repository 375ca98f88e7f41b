/*
 * Turns the bytes of a PE32 library into a PeImage and looks up its exports. parse_file checks the
 * signatures, reads the header fields, then the section table, and last the imports, whose RVAs
 * can only be turned into file offsets once the section spans exist. Parsing goes through
 * FieldReader, which works on file offsets; pe_exports runs later on the finished image and goes
 * through ImageReader, which works on RVAs and the sections' raw data. Both throw Failure rather
 * than read outside their bytes. The image and its sections share one PeFile and hold only offsets
 * and lengths into it.
 */
#include "pe.h"

#include <algorithm>

#include "failure.h"
#include "hex_text.h"

namespace korvel {
namespace {

// Import names are read up to a zero byte or the end of the file, so a
// corrupt file could make every one of many imports as long as the file.
// Real libraries stay far below this total.
constexpr std::uint64_t kMaxImportNameBytes = 64ull << 20;

// Bounds-checked little-endian field reads over the whole file. Offsets are
// 64-bit, so an offset plus a field size never wraps.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint16_t u16(std::uint64_t offset) const {
    need(offset, 2);
    return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }

  std::uint32_t u32(std::uint64_t offset) const {
    need(offset, 4);
    // Each byte is widened to 32 bits unsigned before its shift, because a plain byte would be
    // promoted to a signed int and the top one would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes_[offset]) |
           static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
  }

  std::uint64_t size() const { return bytes_.size(); }

 private:
  void need(std::uint64_t offset, std::uint64_t width) const {
    if (offset + width > bytes_.size()) throw Failure("PE truncated at " + hex_text(offset));
  }

  std::span<const std::uint8_t> bytes_;
};

// The values just as the file states them; size_of_headers may exceed the file until parse_file
// limits it.
struct OptionalHeader {
  std::uint32_t image_base;
  std::uint32_t size_of_image;
  std::uint32_t size_of_headers;
  std::uint32_t entry_rva;
  std::uint32_t import_rva;
  std::uint32_t export_rva;
  std::uint32_t export_size;
};

// Returns the file offset of the PE signature, from which the later header offsets are counted. A
// file that starts with MZ but ends before the field at 0x3C fails as truncated.
std::uint64_t check_signatures(std::span<const std::uint8_t> bytes, const FieldReader &read) {
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') throw Failure("not an MZ file");
  const std::uint64_t e_lfanew = read.u32(0x3C);
  // The length is tested first, so an offset pointing past the end is reported as a missing
  // signature and not as a truncated file.
  if (e_lfanew + 4 > bytes.size() || read.u32(e_lfanew) != 0x00004550u) throw Failure("no PE signature");
  return e_lfanew;
}

// Offsets count from the signature: 4 bytes of it and 20 of file header put the optional header at
// +24, and its data directories start at +120, 8 bytes each. The magic number is checked before
// anything else because a 64-bit image lays out these fields differently.
OptionalHeader read_optional_header(const FieldReader &read, std::uint64_t e_lfanew) {
  if (read.u16(e_lfanew + 24) != 0x10B) throw Failure("not a PE32 image");
  OptionalHeader h{};
  h.image_base = read.u32(e_lfanew + 52);
  h.size_of_image = read.u32(e_lfanew + 80);
  h.size_of_headers = read.u32(e_lfanew + 84);
  h.entry_rva = read.u32(e_lfanew + 40);
  h.import_rva = read.u32(e_lfanew + 128);
  // Entry 0 lies before entry 1, which was just read, so this cannot fail.
  h.export_rva = read.u32(e_lfanew + 120);
  h.export_size = read.u32(e_lfanew + 124);
  return h;
}

// Fills the image's sections and the span table in file order. That order matters, since both RVA
// lookups take the first section that matches.
void read_sections(const FieldReader &read, const PeFileBytes &file, std::uint64_t table,
                   std::uint16_t count, PeImage &image, std::vector<PeSectionSpan> &spans) {
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = table + 40 * i;
    const std::uint32_t virtual_size = read.u32(entry + 8);
    const std::uint32_t virtual_address = read.u32(entry + 12);
    const std::uint32_t raw_size = read.u32(entry + 16);
    const std::uint32_t raw_pointer = read.u32(entry + 20);

    // The raw range is cut to the file: with pointer 0x400, size 0x600 and a file of 0x800 bytes,
    // end is 0x800 and the length 0x400. A pointer past the end gives an empty section, not an
    // error.
    const std::uint64_t end = std::min<std::uint64_t>(read.size(), std::uint64_t{raw_pointer} + raw_size);
    const std::uint64_t begin = std::min<std::uint64_t>(raw_pointer, end);
    PeSection section;
    section.virtual_address = virtual_address;
    section.file = file;
    section.file_offset = begin;
    section.length = end - begin;
    image.sections.push_back(std::move(section));
    // The span keeps the uncut raw pointer, so an RVA may turn into an offset beyond the file; the
    // reads that use such an offset check it.
    spans.push_back({virtual_address, std::max(virtual_size, raw_size), raw_pointer});
  }
}

// Latin-1 bytes up to a zero byte or the end of the file, as UTF-8.
std::string read_import_name(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                             std::uint64_t &name_bytes) {
  // A name whose first byte would lie outside the file is a corrupt entry,
  // not an empty name.
  if (offset >= bytes.size()) throw Failure("PE truncated at " + hex_text(offset));
  std::string name;
  for (std::uint64_t i = offset; i < bytes.size() && bytes[i] != 0; ++i) {
    // The count runs across all library and function names of one parse, in bytes of the file
    // before conversion.
    if (++name_bytes > kMaxImportNameBytes) throw Failure("PE import names longer than 64 MiB in all");
    const std::uint8_t c = bytes[i];
    if (c < 0x80) {
      name += static_cast<char>(c);
    } else {
      // Two UTF-8 bytes are enough for any Latin-1 character: 0xE9 becomes 0xC3 0xA9.
      name += static_cast<char>(0xC0 | c >> 6);
      name += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return name;
}

// Walks the 20-byte descriptors until one has all three of these fields zero. A table without that
// end runs into the end of the file, where the reader throws, so the loop always ends.
void read_imports(std::span<const std::uint8_t> bytes, const FieldReader &read,
                  std::span<const PeSectionSpan> spans, const OptionalHeader &header, PeImage &image) {
  std::uint64_t descriptor = pe_rva_to_offset(spans, header.import_rva);
  std::uint64_t name_bytes = 0;
  for (;; descriptor += 20) {
    const std::uint32_t original_first_thunk = read.u32(descriptor);
    const std::uint32_t name_rva = read.u32(descriptor + 12);
    const std::uint32_t first_thunk = read.u32(descriptor + 16);
    if (original_first_thunk == 0 && name_rva == 0 && first_thunk == 0) return;
    const std::string library =
        name_rva == 0 ? std::string() : read_import_name(bytes, pe_rva_to_offset(spans, name_rva), name_bytes);

    // The lookup table names the functions; when a descriptor has none, the address table itself
    // is read, which holds the same entries in the file.
    std::uint64_t lookup =
        pe_rva_to_offset(spans, original_first_thunk != 0 ? original_first_thunk : first_thunk);
    std::uint32_t slot = header.image_base + first_thunk;  // 32-bit addition, as the loader does
    // Both advance together, so each import gets the slot at its own index: with base 0x10000000
    // and first_thunk 0x2000, the third entry gets 0x10002008.
    for (;; lookup += 4, slot += 4) {
      const std::uint32_t entry = read.u32(lookup);
      if (entry == 0) break;
      // Tested before the entry is added, so the list never grows past the limit.
      if (image.imports.size() >= kPeMaxImports)
        throw Failure("PE imports more than " + std::to_string(kPeMaxImports) + " functions");
      std::string name;
      // A set top bit means import by number, taken from the low 16 bits: 0x80000011 becomes
      // "ord17".
      if (entry & 0x80000000u) {
        name = "ord" + std::to_string(entry & 0xFFFFu);
      } else {
        const std::uint64_t hint = pe_rva_to_offset(spans, entry);
        // A two-byte hint stands before the name and is skipped.
        name = read_import_name(bytes, hint + 2, name_bytes);
      }
      image.imports.push_back({std::move(name), slot, library});
    }
  }
}

}  // namespace

// The offset and length were cut to the file in read_sections, so the subspan stays inside it. A
// section without a file has no data.
std::span<const std::uint8_t> PeSection::data() const {
  if (!file) return {};
  return file->bytes().subspan(file_offset, length);
}

std::span<const std::uint8_t> PeImage::headers() const {
  if (!file) return {};
  return file->bytes().first(header_length);
}

// For a span at 0x1000 with file offset 0x400, RVA 0x1234 gives 0x634. The first span that holds
// the RVA wins.
std::uint64_t pe_rva_to_offset(std::span<const PeSectionSpan> spans, std::uint32_t rva) {
  for (const PeSectionSpan &s : spans) {
    // Unsigned 32-bit arithmetic: rva - virtual_address < span is the
    // containment test without overflow of virtual_address + span.
    if (s.virtual_address <= rva && rva - s.virtual_address < s.span)
      return std::uint64_t{s.file_offset} + (rva - s.virtual_address);
  }
  throw Failure("RVA " + hex_text(rva) + " outside the sections");
}

namespace {

PeImage parse_file(const PeFileBytes &file) {
  const std::span<const std::uint8_t> bytes = file->bytes();
  const FieldReader read(bytes);

  const std::uint64_t e_lfanew = check_signatures(bytes, read);
  const std::uint16_t section_count = read.u16(e_lfanew + 6);
  const std::uint16_t optional_size = read.u16(e_lfanew + 20);
  const OptionalHeader header = read_optional_header(read, e_lfanew);

  PeImage image;
  image.image_base = header.image_base;
  image.size_of_image = header.size_of_image;
  image.export_rva = header.export_rva;
  image.export_size = header.export_size;
  image.entry_rva = header.entry_rva;
  image.file = file;

  std::vector<PeSectionSpan> spans;
  // The section table follows the optional header, whose size the file gives: a signature at 0x80
  // and a size of 0xE0 put it at 0x178.
  read_sections(read, file, e_lfanew + 24 + optional_size, section_count, image, spans);
  if (header.import_rva != 0) read_imports(bytes, read, spans, header, image);

  // The limit keeps the range that headers() takes inside the file.
  image.header_length = std::min<std::uint64_t>(header.size_of_headers, bytes.size());
  return image;
}

}  // namespace

PeImage pe_parse(std::vector<std::uint8_t> bytes) { return parse_file(std::make_shared<const PeFile>(std::move(bytes))); }

PeImage pe_load_dll(const std::filesystem::path &path) {
  const std::string prefix = path.string() + ": ";
  try {
    // Opening and parsing share the try block, so system errors and format errors both get the
    // path in front.
    return parse_file(PeFile::open(path));
  } catch (const Failure &failure) {
    throw Failure(prefix + failure.what());
  }
}

// ---- exports ----

namespace {

// Reads the image as it lies in memory: an RVA is found in the first
// section whose raw data holds the whole field.
class ImageReader {
 public:
  explicit ImageReader(const PeImage &image) : image_(image) {}

  // Unlike pe_rva_to_offset, this accepts only bytes the section really has in the file, and the
  // whole field must lie in one section.
  std::span<const std::uint8_t> at(std::uint32_t rva, std::uint64_t length, const char *what) const {
    for (const PeSection &s : image_.sections) {
      const std::span<const std::uint8_t> data = s.data();
      // The sum is 64-bit, so a huge table length cannot wrap and pass the test.
      if (s.virtual_address <= rva && std::uint64_t{rva - s.virtual_address} + length <= data.size())
        return data.subspan(rva - s.virtual_address, length);
    }
    throw Failure(std::string("PE export table: ") + what + " at RVA " + hex_text(rva) +
                  " outside the sections");
  }

  std::uint32_t u32(std::uint32_t rva, const char *what) const {
    const auto b = at(rva, 4, what);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }

  std::uint16_t u16(std::uint32_t rva, const char *what) const {
    const auto b = at(rva, 2, what);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }

  std::string text(std::uint32_t rva) const {
    for (const PeSection &s : image_.sections) {
      const std::span<const std::uint8_t> data = s.data();
      if (s.virtual_address <= rva && rva - s.virtual_address < data.size()) {
        const auto rest = data.subspan(rva - s.virtual_address);
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        // A name must end inside its section's data; without a zero byte it is an error, whereas
        // an import name may end with the file.
        if (end == rest.end()) break;
        return std::string(rest.begin(), end);
      }
    }
    throw Failure("PE export table: name at RVA " + hex_text(rva) + " outside the sections");
  }

 private:
  // Held by reference, so the image must outlive the reader.
  const PeImage &image_;
};

}  // namespace

// Goes from name to address in two steps: entry i of the ordinal table belongs to name i and holds
// an index into the address table. Functions exported by number alone have no name entry and do
// not appear.
std::map<std::string, std::uint32_t> pe_exports(const PeImage &image) {
  std::map<std::string, std::uint32_t> exports;
  if (image.export_rva == 0) return exports;
  const ImageReader read(image);
  const std::uint32_t dir = image.export_rva;
  read.at(dir, 40, "directory");
  const std::uint32_t function_count = read.u32(dir + 20, "directory");
  const std::uint32_t name_count = read.u32(dir + 24, "directory");
  const std::uint32_t functions = read.u32(dir + 28, "directory");
  const std::uint32_t names = read.u32(dir + 32, "directory");
  const std::uint32_t ordinals = read.u32(dir + 36, "directory");
  // Every table must lie wholly in the sections before anything is taken
  // from it, so absurd counts fail at once instead of looping.
  read.at(functions, std::uint64_t{function_count} * 4, "address table");
  read.at(names, std::uint64_t{name_count} * 4, "name table");
  read.at(ordinals, std::uint64_t{name_count} * 2, "ordinal table");

  for (std::uint32_t i = 0; i < name_count; ++i) {
    const std::uint16_t index = read.u16(ordinals + 2 * i, "ordinal table");
    // The address table was checked only for function_count entries, so the index must be below
    // that before it is used.
    if (index >= function_count)
      throw Failure("PE export table: ordinal index " + std::to_string(index) + " past " +
                    std::to_string(function_count) + " functions");
    const std::uint32_t rva = read.u32(functions + 4 * index, "address table");
    // An address inside the export directory's own range points to the text of a forward, not to
    // code.
    const bool forwarded = rva >= dir && rva - dir < image.export_size;
    if (rva == 0 || forwarded) continue;
    // For a repeated name, emplace keeps the address found first.
    exports.emplace(read.text(read.u32(names + 4 * i, "name table")), image.image_base + rva);
  }
  return exports;
}

}  // namespace korvel
