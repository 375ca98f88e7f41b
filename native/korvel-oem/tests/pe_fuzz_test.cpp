// Corrupted library files, made by seeded random mutation of a real
// cross-built library and of a small hand-made one: the reader must either
// accept each file or reject it with a `Failure`, never crash, hang or fail
// in any other way; and an accepted image must either map into an emulated
// process or fail there with a `Failure`.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "emu.h"
#include "failure.h"
#include "pe.h"
#include "pe_builder.h"

namespace korvel {
namespace {

std::vector<std::uint8_t> read_file(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields a corrupt file most often gets wrong, at the offsets where the
// reader looks.
std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> bytes, std::mt19937 &random) {
  static constexpr std::uint32_t kValues[] = {0, 1, 4, 0x7F, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                              0x80000010, 0x1000, 0x2000, 0x10000000};
  if (bytes.empty()) return bytes;
  const int edits = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    switch (random() % 5) {
      case 0:  // flip one byte
        bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        break;
      case 1: {  // a boundary value into a header word
        const std::size_t at = random() % std::min<std::size_t>(bytes.size(), 0x400) & ~std::size_t{3};
        const std::uint32_t v = kValues[random() % std::size(kValues)];
        for (int k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
        break;
      }
      case 2: {  // a boundary value anywhere
        const std::size_t at = random() % bytes.size();
        const std::uint32_t v = kValues[random() % std::size(kValues)];
        for (int k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
        break;
      }
      case 3:  // cut the file
        bytes.resize(random() % bytes.size());
        break;
      default:  // a random byte into the headers
        bytes[random() % std::min<std::size_t>(bytes.size(), 0x200)] = static_cast<std::uint8_t>(random());
        break;
    }
  }
  return bytes;
}

struct Outcome {
  int parsed = 0;
  int rejected = 0;
  int mapped = 0;
};

void try_file(const std::vector<std::uint8_t> &bytes, bool map_it, Outcome &outcome) {
  PeImage image;
  try {
    image = pe_parse(bytes);
  } catch (const Failure &) {
    ++outcome.rejected;
    return;
  }
  ++outcome.parsed;
  try {
    pe_exports(image);
  } catch (const Failure &) {
  }
  if (!map_it) return;
  // Images whose size would make the engine reserve gigabytes are left to
  // the parse: mapping them proves nothing more and costs address space.
  if (image.size_of_image > 0x4000000) return;
  try {
    auto session = emu_open(nullptr, nullptr);
    emu_map_image(*session, image);
    emu_map_region(*session, emu_layout::kStubBase, emu_layout::kStubAreaSize);
    emu_write_import_stubs(*session, image.imports, emu_layout::kStubBase, StubForm::cdecl_stubs());
    ++outcome.mapped;
  } catch (const Failure &) {
  }
}

void fuzz(const std::vector<std::uint8_t> &seed, unsigned seed_value, int rounds) {
  std::mt19937 random(seed_value);
  Outcome outcome;
  for (int round = 0; round < rounds; ++round) {
    const auto bytes = mutate(seed, random);
    ASSERT_NO_FATAL_FAILURE(try_file(bytes, round % 16 == 0, outcome));
  }
  // Both roads were taken: the mutations are neither all harmless nor all fatal.
  EXPECT_GT(outcome.parsed, 0);
  EXPECT_GT(outcome.rejected, 0);
  EXPECT_GT(outcome.mapped, 0);
  std::printf("%d parsed (%d mapped), %d rejected\n", outcome.parsed, outcome.mapped, outcome.rejected);
}

TEST(PeFuzz, MutatedCrossBuiltLibraryNeverCrashesTheReader) {
  const auto seed = read_file(KORVEL_TEST_GUEST_DLL);
  ASSERT_GT(seed.size(), 1024u);
  fuzz(seed, 7, 20000);
}

TEST(PeFuzz, MutatedSmallLibraryNeverCrashesTheReader) {
  testing::PeBuilder pe;
  testing::ByteWriter imports;
  imports.u32(0, 0x2100), imports.u32(12, 0x21F0), imports.u32(16, 0x2180);
  imports.u32(0x100, 0x2200), imports.u32(0x104, 0x80000010), imports.u32(0x180, 0x2200), imports.u32(0x184, 0x80000010);
  imports.text(0x202, "malloc");
  imports.fit(0x400);
  testing::PeBuilder::Section s;
  s.virtual_address = 0x2000;
  s.virtual_size = 0x1000;
  s.raw_pointer = 0x400;
  s.data = imports.bytes;
  pe.sections.push_back(s);
  pe.import_rva = 0x2000;
  ASSERT_EQ(pe_parse(pe.build()).imports.size(), 2u);
  fuzz(pe.build(), 11, 20000);
}

}  // namespace
}  // namespace korvel
