// Scene contexts: stored values, the size checks of find, copies and dumps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

#include "OrvSceneContext.h"
#include "orvNoError.h"

namespace orv_scene_context_test {

// The second line of an error's description: "Function: <f>: <message>".
std::string functionLine(const OrvErrorPtr &error) {
  const std::string text = error->what();
  // If the text has no newline, find gives npos and npos + 1 wraps to 0, so a one-line description
  // comes back whole.
  return text.substr(text.find('\n') + 1);
}

OrvSceneContextPtr contextWithMetric(std::int32_t metric) {
  OrvSceneContextPtr context(new OrvSceneContext());
  // EXPECT rather than ASSERT, because the ASSERT macros leave with a bare return, which does not
  // compile in a function that returns a value.
  EXPECT_TRUE(context->insert("metric", sizeof metric, &metric, true) == orvNoError);
  return context;
}

// Runs find once per row against one stored 4-byte value. With exact set the buffer size must
// equal the stored size; without it a larger buffer will do, so 8 passes only in the inexact row.
TEST(OrvSceneContext, FindChecksTheCallersBuffer) {
  struct Case {
    const char *name;
    std::uint32_t size;
    bool exact;
    std::uint32_t code;  // 0: success
    const char *message;
  };
  const Case cases[] = {
      {"metric", 4, true, 0, nullptr},
      {"metric", 8, false, 0, nullptr},
      {"metric", 4, false, 0, nullptr},
      {"metric", 2, true, 105,
       "Function: OrvSceneContext::find: Scene context item named 'metric': size of caller's buffer (2) does not "
       "match size of stored value (4)"},
      {"metric", 8, true, 105,
       "Function: OrvSceneContext::find: Scene context item named 'metric': size of caller's buffer (8) does not "
       "match size of stored value (4)"},
      {"metric", 2, false, 105,
       "Function: OrvSceneContext::find: Scene context item named 'metric': size of caller's buffer (2) not large "
       "enough for stored value (4)"},
      // No size to check against: measured like any other, nothing written.
      {"metric", 0, false, 105,
       "Function: OrvSceneContext::find: Scene context item named 'metric': size of caller's buffer (0) not large "
       "enough for stored value (4)"},
      {"metric", 0, true, 105,
       "Function: OrvSceneContext::find: Scene context item named 'metric': size of caller's buffer (0) does not "
       "match size of stored value (4)"},
      {"Metric", 4, true, 0, nullptr},  // absent: names are case-sensitive
  };
  const OrvSceneContextPtr context = contextWithMetric(0x01020304);
  for (const Case &c : cases) {
    // Eight bytes leave room behind the 4-byte value, and the 0xEE filling makes any stray write
    // visible.
    unsigned char bytes[8];
    std::memset(bytes, 0xEE, sizeof bytes);
    // Set again for each row, since find may turn the caller's pointer into null.
    void *buffer = bytes;
    const OrvErrorPtr error = context->find(c.name, &buffer, c.size, c.exact);
    const bool present = std::string(c.name) == "metric";
    if (c.code == 0) {
      EXPECT_TRUE(error == orvNoError) << c.name << " " << c.size;
      // An absent name is no error: find reports success and signals the absence by a null pointer
      // alone.
      EXPECT_EQ(buffer, present ? static_cast<void *>(bytes) : nullptr);
      const std::int32_t stored = 0x01020304;
      if (present) {
        EXPECT_EQ(std::memcmp(bytes, &stored, 4), 0);
      }
      // A stored value may change bytes 0 to 3 only, so the check starts at 4; for an absent name
      // it starts at 0 and covers the whole buffer.
      for (std::size_t i = present ? 4 : 0; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], 0xEE) << i;
    } else {
      // ASSERT ends the test here, before the lines below would dereference a null error.
      ASSERT_FALSE(error.isNull());
      EXPECT_EQ(error->getCode(), c.code);
      EXPECT_EQ(functionLine(error), c.message);
      // A failed size check also nulls the pointer and writes no part of the value, not even the 2
      // bytes that would have fitted.
      EXPECT_EQ(buffer, nullptr);
      for (unsigned char byte : bytes) EXPECT_EQ(byte, 0xEE);
    }
  }
}

TEST(OrvSceneContext, FindWithoutABufferAllocatesTheStoredSize) {
  const OrvSceneContextPtr context = contextWithMetric(77);
  void *buffer = nullptr;
  // With a null buffer the size argument is ignored: 1 differs from the stored 4 and exact is set,
  // yet the call succeeds.
  ASSERT_TRUE(context->find("metric", &buffer, 1, true) == orvNoError);
  ASSERT_NE(buffer, nullptr);
  std::int32_t value = 0;
  std::memcpy(&value, buffer, 4);
  EXPECT_EQ(value, 77);
  // The allocated block belongs to the caller, who must free it as an array of unsigned char.
  delete[] static_cast<unsigned char *>(buffer);
}

TEST(OrvSceneContext, InsertRefusesOrReplaces) {
  const OrvSceneContextPtr context = contextWithMetric(1);
  const std::int16_t small = 9;
  const OrvErrorPtr refused = context->insert("metric", 2, &small, false);
  ASSERT_FALSE(refused.isNull());
  EXPECT_EQ(refused->getCode(), 1u);
  EXPECT_EQ(functionLine(refused),
            "Function: OrvSceneContext::insert: Context already contains an attribute named 'metric'.");
  // The size still reads 4 and not 2, so the refused insert left the old value in place.
  std::uint32_t size = 0;
  ASSERT_TRUE(context->getSize("metric", &size) == orvNoError);
  EXPECT_EQ(size, 4u);

  // The last argument permits replacement, and the new value may differ in size: the entry shrinks
  // from 4 bytes to 2.
  ASSERT_TRUE(context->insert("metric", 2, &small, true) == orvNoError);
  ASSERT_TRUE(context->getSize("metric", &size) == orvNoError);
  EXPECT_EQ(size, 2u);
  std::int16_t read = 0;
  void *buffer = &read;
  ASSERT_TRUE(context->find("metric", &buffer, 2, true) == orvNoError);
  EXPECT_EQ(read, 9);
}

TEST(OrvSceneContext, EmptyValueAndAbsentNames) {
  OrvSceneContext context;
  // A name can be stored without bytes; a null data pointer is accepted together with size 0.
  ASSERT_TRUE(context.insert("flag", 0, nullptr, true) == orvNoError);
  std::uint32_t size = 99;
  ASSERT_TRUE(context.getSize("flag", &size) == orvNoError);
  EXPECT_EQ(size, 0u);
  char byte = 'x';
  void *buffer = &byte;
  ASSERT_TRUE(context.find("flag", &buffer, 1, false) == orvNoError);
  // For an empty value the pointer stays as it was, while an absent name nulls it. That is how a
  // caller of find tells the two apart.
  EXPECT_EQ(buffer, &byte);
  EXPECT_EQ(byte, 'x');

  // A value that getSize would not produce here, to show further down that a failed lookup leaves
  // the output alone.
  size = 5;
  const OrvErrorPtr missing = context.getSize("Flag", &size);
  EXPECT_EQ(missing->getCode(), 1u);
  EXPECT_EQ(functionLine(missing), "Function: OrvSceneContext::getSize: 'Flag' was not found.");
  EXPECT_EQ(size, 5u);
  ASSERT_TRUE(context.remove("flag") == orvNoError);
  const OrvErrorPtr gone = context.remove("flag");
  EXPECT_EQ(functionLine(gone), "Function: OrvSceneContext::remove: 'flag' was not found.");
}

TEST(OrvSceneContext, CopiesOwnTheirBytes) {
  const OrvSceneContextPtr source = contextWithMetric(5);
  OrvSceneContextPtr copy(new OrvSceneContext(*source));
  EXPECT_TRUE(copy->getError() == orvNoError);
  const std::int32_t changed = 6;
  // Replacing the value in the copy must not reach the source, which still has to read 5 below.
  ASSERT_TRUE(copy->insert("metric", 4, &changed, true) == orvNoError);
  std::int32_t value = 0;
  void *buffer = &value;
  ASSERT_TRUE(source->find("metric", &buffer, 4, true) == orvNoError);
  EXPECT_EQ(value, 5);
  *copy = *copy;  // itself: nothing changes
  // Value still holds the 5 read from the source, so the 6 expected below can only come from a
  // fresh read of the copy.
  buffer = &value;
  ASSERT_TRUE(copy->find("metric", &buffer, 4, true) == orvNoError);
  EXPECT_EQ(value, 6);
}

TEST(OrvSceneContext, AContextWithAnErrorCannotBeCopied) {
  const OrvSceneContextPtr source = contextWithMetric(5);
  // Puts the source into an error state although its metric was stored without trouble.
  source->setStatus(OrvError::create(1, "x", "y", "src/x", 1));
  const OrvSceneContext copy(*source);
  ASSERT_FALSE(copy.getError().isNull());
  // The copy was made by the constructor, yet the error names operator=, so callers see the same
  // text for both ways of copying.
  EXPECT_EQ(functionLine(copy.getError()),
            "Function: OrvSceneContext::operator=: The input context contains an error.");
  std::uint32_t size = 0;
  EXPECT_FALSE(const_cast<OrvSceneContext &>(copy).getSize("metric", &size) == orvNoError);
}

TEST(OrvSceneContext, DumpLines) {
  OrvSceneContext context;
  // The dump shows bytes in memory order, so the expected text holds on a little-endian machine:
  // -120 is 0xff88 and appears as 88ff, 35 as 2300.
  const std::int16_t dmin[3] = {-120, 35, 2};
  const std::int32_t metric = 255;
  const std::int16_t code = -2;
  // Same size and type as dmin, but under this name the dump adds no i16 reading after the hex
  // bytes.
  const std::int16_t other[3] = {1, 2, 3};
  const char path[] = "CN-Premium";
  // Longer than the text part of a dump line: the hex shows all 100 bytes, the str part stops
  // after 80 characters.
  unsigned char longText[100];
  std::memset(longText, 'a', sizeof longText);
  // No terminating zero, so the dump has to take the end of the text from the stored size.
  const char unterminated[3] = {'x', 'y', 'z'};
  ASSERT_TRUE(context.insert("dmin", 6, dmin, true) == orvNoError);
  ASSERT_TRUE(context.insert("metric", 4, &metric, true) == orvNoError);
  ASSERT_TRUE(context.insert("productCode", 2, &code, true) == orvNoError);
  ASSERT_TRUE(context.insert("other", 6, other, true) == orvNoError);
  ASSERT_TRUE(context.insert("_OrvanePath_", sizeof path, path, true) == orvNoError);
  ASSERT_TRUE(context.insert("long", sizeof longText, longText, true) == orvNoError);
  ASSERT_TRUE(context.insert("xyz", 3, unterminated, true) == orvNoError);
  std::ostringstream stream;
  // A foreign fill character shows whether dump pads its hex digits itself: a zero byte must print
  // as 00 and not as *0.
  stream << std::setfill('*');
  // The 42 must come out in decimal; a stream left in hex mode would print 2a.
  context.dump(stream) << 42;
  std::string hexOfLong;
  for (int i = 0; i < 100; ++i) hexOfLong += "61";
  // Entries come sorted by name and not in insertion order, with the underscore ahead of the
  // lower-case letters. The path counts 11 bytes because its terminating zero is stored too.
  const std::string golden = "#Begin OrvSceneContext\n"
                             "  _OrvanePath_(11)(434e2d5072656d69756d00)  str:CN-Premium\n"
                             "  dmin(6)(88ff23000200)  i16:-120, 35, 2\n"
                             "  long(100)(" + hexOfLong + ")  str:" + std::string(80, 'a') + "\n"
                             "  metric(4)(ff000000)  i32:255\n"
                             "  other(6)(010002000300)\n"
                             "  productCode(2)(feff)  i16:-2\n"
                             "  xyz(3)(78797a)  str:xyz\n"
                             "#End \n42";
  EXPECT_EQ(stream.str(), golden);
  EXPECT_EQ(stream.fill(), '*');
}

TEST(OrvSceneContext, EmptyDump) {
  OrvSceneContext context;
  std::ostringstream stream;
  context.dump(stream);
  EXPECT_EQ(stream.str(), "#Begin OrvSceneContext\n#End \n");
}

}  // namespace orv_scene_context_test
