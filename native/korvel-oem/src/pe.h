// Reading a 32-bit Windows library file (PE32) as plain data: what is needed
// to lay it into guest memory at its preferred base, to give each imported
// function a stub, and to find the routines it exports. Nothing of the file
// is executed here, and no relocation is read or applied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pe_file.h"

namespace korvel {

// The whole file, shared by the image and its sections so that sections
// whose raw data overlap never multiply the file in memory.
using PeFileBytes = std::shared_ptr<const PeFile>;

struct PeSection {
  std::uint32_t virtual_address = 0;  // RVA
  // The raw data as stored in the file, cut short at the end of the file.
  // The rest of the section reads as zero in memory.
  std::span<const std::uint8_t> data() const;

  PeFileBytes file;
  std::size_t file_offset = 0;
  std::size_t length = 0;
};

struct PeImport {
  std::string name;              // UTF-8 of the Latin-1 name, or "ord<n>"
  std::uint32_t iat_address = 0;  // absolute guest address of its slot
  // The library it comes from as the import directory spells it
  // ("KERNEL32.dll"); empty for a descriptor without a name.
  std::string library;
};

struct PeImage {
  // The first SizeOfHeaders bytes of the file (or the whole file if shorter).
  std::span<const std::uint8_t> headers() const;

  std::vector<PeSection> sections;
  std::vector<PeImport> imports;
  std::uint32_t image_base = 0;
  std::uint32_t size_of_image = 0;
  // Data-directory entry 0, kept for `pe_exports`; the parse itself never
  // looks at it.
  std::uint32_t export_rva = 0;
  std::uint32_t export_size = 0;
  // AddressOfEntryPoint: the library's start-up routine (0 for none).
  std::uint32_t entry_rva = 0;

  PeFileBytes file;
  std::size_t header_length = 0;
};

// One row of the table that turns RVAs into file offsets while parsing.
struct PeSectionSpan {
  std::uint32_t virtual_address = 0;
  std::uint32_t span = 0;         // max(VirtualSize, SizeOfRawData)
  std::uint32_t file_offset = 0;  // PointerToRawData
};

// The most imports one image may have: the stub area holds this many slots
// below its return trap. A larger count can only come from a corrupt file.
inline constexpr std::size_t kPeMaxImports = 524287;

// Parses a whole file held in memory. Throws `Failure` with "not an MZ file",
// "PE truncated at 0x<offset>", "no PE signature", "not a PE32 image" or
// "RVA 0x<rva> outside the sections"; never reads outside `bytes`.
PeImage pe_parse(std::vector<std::uint8_t> bytes);

// Maps (or, not being a regular file, reads) the file at `path` and parses
// it. Every failure is "<path>: <reason>".
PeImage pe_load_dll(const std::filesystem::path &path);

// File offset of an RVA through the span table; "RVA 0x<rva> outside the
// sections" when no span holds it.
std::uint64_t pe_rva_to_offset(std::span<const PeSectionSpan> spans, std::uint32_t rva);

// The export directory as name -> absolute guest address (image base + RVA),
// read from the sections as they lie in memory. Forwarded exports (which
// name another library's function) are left out. Throws `Failure`
// ("PE export table ...") when the directory is malformed; an image without
// one exports nothing.
std::map<std::string, std::uint32_t> pe_exports(const PeImage &image);

}  // namespace korvel
