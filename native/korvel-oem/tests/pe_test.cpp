#include "pe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <variant>

#include "failure.h"
#include "pe_builder.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::ByteWriter;
using testing::PeBuilder;

std::string parse_error(const std::vector<std::uint8_t> &bytes) {
  try {
    pe_parse(bytes);
  } catch (const Failure &failure) {
    return failure.what();
  }
  return "(parsed)";
}

// One import entry: a name (with the hint/name entry's bytes as given) or an
// ordinal lookup word.
using ImportEntry = std::variant<std::string, std::uint32_t>;

struct Descriptor {
  std::vector<ImportEntry> entries;
  bool original_first_thunk = true;
};

// An import section at RVA 0x2000 (file offset 0x400): descriptors at +0,
// lookup tables from +0x100, address tables from +0x200, hint/name entries
// from +0x300.
PeBuilder::Section import_section(const std::vector<Descriptor> &descriptors) {
  constexpr std::uint32_t kVa = 0x2000;
  ByteWriter w;
  std::uint32_t lookup = 0x100, iat = 0x200, names = 0x300;
  for (std::size_t d = 0; d < descriptors.size(); ++d) {
    const std::uint32_t entry = static_cast<std::uint32_t>(20 * d);
    w.u32(entry + 0, descriptors[d].original_first_thunk ? kVa + lookup : 0);
    w.u32(entry + 12, kVa + 0x3F0);  // the library name: unused
    w.u32(entry + 16, kVa + iat);
    for (const ImportEntry &e : descriptors[d].entries) {
      std::uint32_t word;
      if (const auto *ordinal = std::get_if<std::uint32_t>(&e)) {
        word = *ordinal;
      } else {
        word = kVa + names;
        w.u16(names, 0x1234);  // hint
        w.text(names + 2, std::get<std::string>(e));
        names += static_cast<std::uint32_t>(std::get<std::string>(e).size()) + 4;
      }
      w.u32(lookup, word);
      w.u32(iat, word);
      lookup += 4, iat += 4;
    }
    w.u32(lookup, 0), w.u32(iat, 0);
    lookup += 4, iat += 4;
  }
  w.text(0x3F0, "LIB.dll");
  w.fit(0x400);
  PeBuilder::Section s;
  s.virtual_address = kVa;
  s.virtual_size = 0x1000;
  s.raw_pointer = 0x400;
  s.data = w.bytes;
  return s;
}

PeBuilder with_imports(const std::vector<Descriptor> &descriptors) {
  PeBuilder pe;
  pe.sections.push_back(import_section(descriptors));
  pe.import_rva = 0x2000;
  return pe;
}

// ---- failures, each with its exact text ----

struct BadFile {
  const char *what;
  std::vector<std::uint8_t> bytes;
  std::string message;
};

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

std::vector<BadFile> bad_files() {
  std::vector<BadFile> files;
  files.push_back({"empty", {}, "not an MZ file"});
  files.push_back({"one byte", {'M'}, "not an MZ file"});
  files.push_back({"not MZ", {'Z', 'M', 0, 0, 0, 0}, "not an MZ file"});
  std::vector<std::uint8_t> fifty(50, 0);
  fifty[0] = 'M', fifty[1] = 'Z';
  files.push_back({"50 bytes", fifty, "PE truncated at 0x3c"});

  PeBuilder pe;
  const auto good = pe.build();
  {
    auto b = good;
    ByteWriter w{b};
    w.u32(0x3C, 0x10000);
    files.push_back({"e_lfanew past the end", w.bytes, "no PE signature"});
  }
  {
    auto b = good;
    ByteWriter w{b};
    w.u32(0x3C, static_cast<std::uint32_t>(b.size() - 2));
    files.push_back({"signature cut by the end", w.bytes, "no PE signature"});
  }
  {
    auto b = good;
    b[PeBuilder::kLfanew + 1] = 'X';
    files.push_back({"bad signature", b, "no PE signature"});
  }
  files.push_back({"COFF header cut", cut(good, PeBuilder::kLfanew + 7), "PE truncated at 0x46"});
  {
    PeBuilder plus;
    plus.magic = 0x20B;
    files.push_back({"PE32+", plus.build(), "not a PE32 image"});
  }
  files.push_back({"optional header cut before SizeOfImage", cut(good, PeBuilder::kLfanew + 82),
                   "PE truncated at 0x90"});
  files.push_back({"optional header cut before the import entry", cut(good, PeBuilder::kLfanew + 130),
                   "PE truncated at 0xc0"});
  {
    // Three sections announced, the table holds one and a half.
    PeBuilder short_table;
    short_table.section_count = 3;
    auto b = short_table.build();
    b.resize(PeBuilder::kSectionTable + 40 + 10);
    files.push_back({"section table past the end", b,
                     "PE truncated at 0x" + [] {
                       char t[16];
                       std::snprintf(t, sizeof t, "%x", PeBuilder::kSectionTable + 40 + 8);
                       return std::string(t);
                     }()});
  }
  {
    PeBuilder no_sections;
    no_sections.import_rva = 0x2f000;
    files.push_back({"imports without sections", no_sections.build(), "RVA 0x2f000 outside the sections"});
  }
  {
    PeBuilder outside = with_imports({{{std::string("malloc")}}});
    outside.import_rva = 0x9000;
    files.push_back({"import directory outside the image", outside.build(), "RVA 0x9000 outside the sections"});
  }
  {
    PeBuilder lookup_outside = with_imports({{{std::string("malloc")}}});
    auto b = lookup_outside.build();
    ByteWriter w{b};
    w.u32(0x400 + 0, 0x7000);  // OriginalFirstThunk
    files.push_back({"lookup table outside the image", w.bytes, "RVA 0x7000 outside the sections"});
  }
  {
    PeBuilder name_outside = with_imports({{{std::uint32_t{0x6000}}}});
    files.push_back({"hint/name entry outside the image", name_outside.build(), "RVA 0x6000 outside the sections"});
  }
  {
    // The hint/name RVA lies in the section's virtual span but past the
    // end of the file.
    PeBuilder beyond = with_imports({{{std::uint32_t{0x2ff0}}}});
    files.push_back({"import name past the end of the file", beyond.build(), "PE truncated at 0x13f2"});
  }
  {
    // The raw data is cut short inside the descriptors, which the virtual
    // size still covers.
    PeBuilder short_raw = with_imports({{{std::string("malloc")}}});
    auto b = short_raw.build();
    b.resize(0x400 + 14);
    files.push_back({"descriptors cut by the end of the file", b, "PE truncated at 0x40c"});
  }
  {
    // A lookup table with no zero entry before the end of the file.
    PeBuilder endless = with_imports({{{std::uint32_t{0x80000001}}}});
    ByteWriter w{endless.build()};
    for (std::uint32_t at = 0x400 + 0x100; at < 0x800; at += 4) w.u32(at, 0x80000001);
    files.push_back({"lookup table without an end", w.bytes, "PE truncated at 0x800"});
  }
  return files;
}

TEST(PeParse, RejectsMalformedFilesWithTheirMessage) {
  for (const BadFile &file : bad_files()) {
    SCOPED_TRACE(file.what);
    EXPECT_EQ(parse_error(file.bytes), file.message);
  }
}

// ---- what a good file yields ----

TEST(PeParse, ReadsTheOptionalHeaderAndHeaders) {
  PeBuilder pe;
  pe.image_base = 0x10000000;
  pe.size_of_image = 0x5123;
  pe.size_of_headers = 0x100;
  const auto bytes = pe.build();
  ASSERT_GT(bytes.size(), 0x100u);
  const PeImage image = pe_parse(bytes);
  EXPECT_EQ(image.image_base, 0x10000000u);
  EXPECT_EQ(image.size_of_image, 0x5123u);
  ASSERT_EQ(image.headers().size(), 0x100u);
  EXPECT_TRUE(std::equal(image.headers().begin(), image.headers().end(), bytes.begin()));
  EXPECT_TRUE(image.imports.empty());
}

TEST(PeParse, HeadersLongerThanTheFileAreTheWholeFile) {
  PeBuilder pe;
  pe.size_of_headers = 0x100000;
  const auto bytes = pe.build();
  EXPECT_EQ(pe_parse(bytes).headers().size(), bytes.size());
}

TEST(PeParse, SectionDataIsCutAtTheEndOfTheFile) {
  PeBuilder pe;
  PeBuilder::Section cut_short;
  cut_short.virtual_address = 0x1000;
  cut_short.raw_pointer = 0x400;
  cut_short.data = {1, 2, 3, 4};
  cut_short.raw_size = 0x1000;  // runs past the end of the file
  PeBuilder::Section beyond;
  beyond.virtual_address = 0x2000;
  beyond.raw_pointer = 0x90000;  // starts past the end
  beyond.raw_size = 0x200;
  pe.sections = {cut_short, beyond};
  const PeImage image = pe_parse(pe.build());
  ASSERT_EQ(image.sections.size(), 2u);
  EXPECT_EQ(image.sections[0].virtual_address, 0x1000u);
  EXPECT_THAT(std::vector<std::uint8_t>(image.sections[0].data().begin(), image.sections[0].data().end()),
              ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(image.sections[1].virtual_address, 0x2000u);
  EXPECT_TRUE(image.sections[1].data().empty());
}

TEST(PeParse, ReadsImportsInDirectoryOrder) {
  const PeImage image = pe_parse(with_imports({{{std::string("malloc"), std::string("floor"),
                                                 std::uint32_t{0x80AB0010}}},
                                               {{std::string("floor"), std::string("caf\xE9")}}})
                                     .build());
  ASSERT_EQ(image.imports.size(), 5u);
  // Three entries of the first descriptor: ImageBase + FirstThunk, +4, +8.
  EXPECT_EQ(image.imports[0].name, "malloc");
  EXPECT_EQ(image.imports[0].iat_address, 0x10002200u);
  EXPECT_EQ(image.imports[1].name, "floor");
  EXPECT_EQ(image.imports[1].iat_address, 0x10002204u);
  // Bit 31 makes an ordinal of the low 16 bits, whatever bits 16 to 30 hold.
  EXPECT_EQ(image.imports[2].name, "ord16");
  EXPECT_EQ(image.imports[2].iat_address, 0x10002208u);
  // The second descriptor's table follows the first one's terminator; a
  // second import of one name is its own entry.
  EXPECT_EQ(image.imports[3].name, "floor");
  EXPECT_EQ(image.imports[3].iat_address, 0x10002210u);
  // Latin-1 byte 0xE9 is U+00E9.
  EXPECT_EQ(image.imports[4].name, "caf\u00e9");
  // Each import keeps its descriptor's library name.
  for (const PeImport &import : image.imports) EXPECT_EQ(import.library, "LIB.dll");
}

TEST(PeParse, ReadsTheLookupTableThroughFirstThunkWhenOriginalFirstThunkIsZero) {
  const std::vector<ImportEntry> entries{std::string("malloc"), std::uint32_t{0x80000007}, std::string("free")};
  const PeImage through_original = pe_parse(with_imports({{entries, true}}).build());
  const PeImage through_first = pe_parse(with_imports({{entries, false}}).build());
  ASSERT_EQ(through_first.imports.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(through_first.imports[i].name, through_original.imports[i].name);
    EXPECT_EQ(through_first.imports[i].iat_address, through_original.imports[i].iat_address);
  }
  EXPECT_EQ(through_first.imports[1].name, "ord7");
}

TEST(PeParse, ImportDirectoryRvaZeroMeansNoImports) {
  PeBuilder pe = with_imports({{{std::string("malloc")}}});
  pe.import_rva = 0;
  EXPECT_TRUE(pe_parse(pe.build()).imports.empty());
}

TEST(PeParse, SlotAddressesWrapAt32Bits) {
  PeBuilder pe = with_imports({{{std::string("a"), std::string("b")}}});
  pe.image_base = 0xFFFFE000;
  const PeImage image = pe_parse(pe.build());
  ASSERT_EQ(image.imports.size(), 2u);
  EXPECT_EQ(image.imports[0].iat_address, 0x00000200u);
  EXPECT_EQ(image.imports[1].iat_address, 0x00000204u);
}

// ---- RVA to file offset ----

TEST(PeRvaToOffset, FirstContainingSpanWinsIn32BitArithmetic) {
  const std::vector<PeSectionSpan> spans{
      {0x1000, 0x1000, 0x400}, {0x1800, 0x1000, 0x9000}, {0xFFFFF000, 0x2000, 0x100}};
  EXPECT_EQ(pe_rva_to_offset(spans, 0x1000), 0x400u);
  EXPECT_EQ(pe_rva_to_offset(spans, 0x1900), 0xD00u);   // in both: the first
  EXPECT_EQ(pe_rva_to_offset(spans, 0x2000), 0x9800u);  // past the first
  EXPECT_EQ(pe_rva_to_offset(spans, 0xFFFFFFFF), 0x10FFu);
  for (std::uint32_t rva : {0x0u, 0xFFFu, 0x2800u}) {
    try {
      pe_rva_to_offset(spans, rva);
      ADD_FAILURE() << "no error for " << rva;
    } catch (const Failure &failure) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "RVA 0x%x outside the sections", rva);
      EXPECT_EQ(std::string(failure.what()), expected);
    }
  }
}

// ---- files ----

TEST(PeLoadDll, PutsThePathBeforeEveryError) {
  korvel::testing::TempDir dir;
  const auto text_file = dir.write("notes.dll", "hello");
  const auto missing = dir / "missing.dll";
  const auto empty_file = dir.write("empty.dll", "");
  const struct {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {{missing, "No such file or directory"},
               {dir.path(), "Is a directory"},
               {text_file, "not an MZ file"},
               {empty_file, "not an MZ file"},
               // Not a regular file, so read rather than mapped.
               {"/dev/null", "not an MZ file"}};
  for (const auto &c : cases) {
    try {
      pe_load_dll(c.path);
      ADD_FAILURE() << c.path;
    } catch (const Failure &failure) {
      EXPECT_EQ(std::string(failure.what()), c.path.string() + ": " + c.reason);
    }
  }
}

TEST(PeLoadDll, AFileMappedReadsAsTheSameBytesParsed) {
  PeBuilder pe;
  pe.size_of_image = 0x6000;
  pe.sections.push_back({0x1000, 0x2000, 0x1000, std::vector<std::uint8_t>(0x1800, 0xA5), std::nullopt});
  pe.sections.push_back({0x3000, 0x100, 0x2a00, {1, 2, 3, 4, 5}, std::nullopt});
  pe.sections.push_back({0x4000, 0x100, 0x3000, {9, 8, 7}, 0x5000u});  // raw data past the file's end
  const std::vector<std::uint8_t> bytes = pe.build();
  korvel::testing::TempDir dir;
  const auto path = dir.write("sections.dll", std::string(bytes.begin(), bytes.end()));

  const PeImage from_file = pe_load_dll(path);
  const PeImage from_bytes = pe_parse(bytes);
  const auto as_vector = [](std::span<const std::uint8_t> s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(as_vector(from_file.headers()), as_vector(from_bytes.headers()));
  ASSERT_EQ(from_file.sections.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(from_file.sections[k].virtual_address, from_bytes.sections[k].virtual_address);
    EXPECT_EQ(from_file.sections[k].file_offset, from_bytes.sections[k].file_offset);
    EXPECT_EQ(as_vector(from_file.sections[k].data()), as_vector(from_bytes.sections[k].data()));
  }
  EXPECT_EQ(from_file.sections[2].data().size(), 3u);
}

TEST(PeLoadDll, ReadsTheCrossBuiltTestLibrary) {
  const PeImage image = pe_load_dll(KORVEL_TEST_GUEST_DLL);
  EXPECT_EQ(image.image_base, 0x10000000u);
  std::vector<std::string> names;
  for (const PeImport &import : image.imports) {
    names.push_back(import.name);
    EXPECT_GE(import.iat_address, image.image_base);
    EXPECT_LT(import.iat_address, image.image_base + image.size_of_image);
  }
  EXPECT_THAT(names, ::testing::IsSupersetOf({"malloc", "_ftol", "_CIpow", "??2@YAPAXI@Z", "_setjmp3", "rand"}));
  EXPECT_EQ(std::count(names.begin(), names.end(), "floor"), 2);

  const auto exports = pe_exports(image);
  for (const char *name : {"guest_add", "guest_add_stdcall", "guest_counter_step", "guest_loop", "guest_fs_words"}) {
    ASSERT_TRUE(exports.count(name)) << name;
    EXPECT_GT(exports.at(name), image.image_base);
    EXPECT_LT(exports.at(name), image.image_base + image.size_of_image);
  }
}

// ---- exports ----

// An export directory at RVA 0x3000 naming two functions and one forwarder.
PeBuilder with_exports() {
  PeBuilder pe;
  ByteWriter w;
  constexpr std::uint32_t kVa = 0x3000;
  w.u32(20, 3);            // NumberOfFunctions
  w.u32(24, 3);            // NumberOfNames
  w.u32(28, kVa + 0x40);   // AddressOfFunctions
  w.u32(32, kVa + 0x60);   // AddressOfNames
  w.u32(36, kVa + 0x80);   // AddressOfNameOrdinals
  w.u32(0x40, 0x1010), w.u32(0x44, 0x1020), w.u32(0x48, kVa + 0xC0);
  w.u32(0x60, kVa + 0xA0), w.u32(0x64, kVa + 0xA8), w.u32(0x68, kVa + 0xB0);
  w.u16(0x80, 1), w.u16(0x82, 0), w.u16(0x84, 2);
  w.text(0xA0, "alpha"), w.text(0xA8, "beta"), w.text(0xB0, "gamma");
  w.text(0xC0, "OTHER.func");
  w.fit(0x200);
  PeBuilder::Section s;
  s.virtual_address = kVa;
  s.virtual_size = 0x200;
  s.raw_pointer = 0x400;
  s.data = w.bytes;
  pe.sections.push_back(s);
  pe.export_rva = kVa;
  pe.export_size = 0x100;
  return pe;
}

TEST(PeExports, MapsNamesToAbsoluteAddressesWithoutForwarders) {
  const auto exports = pe_exports(pe_parse(with_exports().build()));
  EXPECT_EQ(exports, (std::map<std::string, std::uint32_t>{{"alpha", 0x10001020}, {"beta", 0x10001010}}));
}

TEST(PeExports, RejectsMalformedDirectories) {
  const struct {
    const char *what;
    std::size_t offset;  // of a word in the section's raw data
    std::uint32_t value;
    std::string message;
  } cases[] = {
      {"absurd name count", 24, 0x40000000, "PE export table: name table at RVA 0x3060 outside the sections"},
      {"functions outside", 28, 0x9000, "PE export table: address table at RVA 0x9000 outside the sections"},
      {"ordinal past the functions", 0x80, 7, "PE export table: ordinal index 7 past 3 functions"},
      {"name outside", 0x60, 0x8000, "PE export table: name at RVA 0x8000 outside the sections"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PeBuilder pe = with_exports();
    ByteWriter w{pe.sections[0].data};
    if (c.offset == 0x80) w.u16(c.offset, static_cast<std::uint16_t>(c.value));
    else w.u32(c.offset, c.value);
    pe.sections[0].data = w.bytes;
    try {
      pe_exports(pe_parse(pe.build()));
      ADD_FAILURE() << "no error";
    } catch (const Failure &failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
}

TEST(PeExports, NoDirectoryMeansNoExports) { EXPECT_TRUE(pe_exports(pe_parse(PeBuilder().build())).empty()); }

}  // namespace
}  // namespace korvel
