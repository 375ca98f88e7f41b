/*
 * Tests UTF-8 checking and the result blocks handed to C callers. The Utf8 tests fix the exact
 * error wording, which c_string_arg must pass on in its Failure, and the block tests pair
 * new_result_string and new_byte_result with their free functions.
 */
#include "c_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "allocator.h"
#include "failure.h"

namespace korvel {
namespace {

TEST(Utf8, ReportsTheValidatorsMessages) {
  // When a sequence breaks off midway, the count covers the bytes that fitted so far: E2 82
  // followed by A gives 2 bytes from index 1. A sequence cut off by the end of the text is called
  // incomplete instead.
  struct Case {
    std::string bytes;
    const char *error;  // nullptr: valid
  } cases[] = {
      {"plain ascii", nullptr},
      {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\x9E", nullptr},
      {"abc\xFF", "invalid utf-8 sequence of 1 bytes from index 3"},
      {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},           // overlong
      {"a\xE2\x82" "A", "invalid utf-8 sequence of 2 bytes from index 1"},      // stops at A
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},       // surrogate
      {"\xF0\x9F\x8E" "x", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},   // above U+10FFFF
      {"ok\xE2\x82", "incomplete utf-8 byte sequence from index 2"},
      {"\xF0", "incomplete utf-8 byte sequence from index 0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes);
    auto error = utf8_error(c.bytes);
    if (c.error == nullptr) {
      EXPECT_FALSE(error) << *error;
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(*error, c.error);
    }
  }
}

TEST(Utf8, LossyReplacesEachInvalidSequence) {
  // EF BF BD is U+FFFD. One replacement stands for a whole broken sequence, so E2 82 yields one,
  // not two. The literals are split because a hex escape would swallow a following b or A.
  EXPECT_EQ(utf8_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(utf8_lossy("a\xE2\x82" "A"), "a\xEF\xBF\xBD" "A");
  EXPECT_EQ(utf8_lossy("end\xE2\x82"), "end\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(TextArgument, NullAndInvalidTextFail) {
  try {
    c_string_arg(nullptr);
    // Reached only when nothing was thrown; FAIL then ends the test.
    FAIL();
  } catch (const Failure &f) {
    EXPECT_STREQ(f.what(), "null string");
  }
  try {
    c_string_arg("abc\xFF");
    FAIL();
  } catch (const Failure &f) {
    EXPECT_STREQ(f.what(), "invalid utf-8 sequence of 1 bytes from index 3");
  }
  EXPECT_EQ(c_string_arg("fine"), "fine");
}

TEST(ResultString, ReleaseUsesTheStoredSizeNotTheTextLength) {
  // A large reply lives in a mapping; a caller that shortens the text must
  // not make the release use a wrong size.
  std::string text(40000, 'x');
  char *reply = new_result_string(text);
  ASSERT_EQ(std::strlen(reply), text.size());
  reply[10] = '\0';
  free_result_string(reply);  // under the sanitizers a wrong size would be caught
  char *small = new_result_string("short");
  EXPECT_STREQ(small, "short");
  free_result_string(small);
  // Releasing null must do nothing.
  free_result_string(nullptr);
}

TEST(ByteResult, HasExactlyTheBytes) {
  std::vector<std::uint8_t> bytes(20000);
  // The pattern repeats only after 256 bytes, so slightly shifted content would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  std::uint8_t *block = new_byte_result(bytes);
  EXPECT_EQ(std::memcmp(block, bytes.data(), bytes.size()), 0);
  free_byte_result(block, bytes.size());
  free_byte_result(nullptr, 10);
}

}  // namespace
}  // namespace korvel
