/*
 * Tests the registry of file mappings by noting and forgetting plain address ranges.
 */
#include "file_mappings.h"

#include <gtest/gtest.h>

#include <array>

namespace korvel {
namespace {

TEST(FileMappings, OnlyRangesInsideANotedMappingCount) {
  // Ordinary memory serves, as the registry is given only addresses and sizes; first covers
  // offsets 0 to 31 and second 128 to 191.
  static std::array<char, 256> memory{};
  char *const first = memory.data(), *const second = memory.data() + 128;
  note_file_mapping(first, 32);
  note_file_mapping(second, 64);
  EXPECT_TRUE(in_file_mapping(first, 32));
  EXPECT_TRUE(in_file_mapping(first + 8, 24));
  EXPECT_FALSE(in_file_mapping(first + 8, 25));  // runs past its end
  EXPECT_FALSE(in_file_mapping(first + 40, 1));  // between the two
  // Offsets 16 to 143 start in one range and end in the other.
  EXPECT_FALSE(in_file_mapping(first + 16, 128));  // across both
  EXPECT_TRUE(in_file_mapping(second + 63, 1));
  EXPECT_FALSE(in_file_mapping(second + 64, 1));
  forget_file_mapping(second);
  EXPECT_FALSE(in_file_mapping(second, 1));
  EXPECT_TRUE(in_file_mapping(first, 1));
  forget_file_mapping(first);
  EXPECT_FALSE(in_file_mapping(first, 1));
}

TEST(FileMappings, NothingNotedNothingInside) {
  static int local = 0;
  EXPECT_FALSE(in_file_mapping(&local, sizeof local));
  // A null address or a zero size must leave no entry.
  note_file_mapping(nullptr, 10);
  note_file_mapping(&local, 0);
  EXPECT_FALSE(in_file_mapping(&local, sizeof local));
}

}  // namespace
}  // namespace korvel
