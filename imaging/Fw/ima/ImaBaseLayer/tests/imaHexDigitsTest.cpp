// Hexadecimal digits formatted by hand, and the address form the dumps use.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "ImaCoreMisc.h"
#include "imaHexDigits.h"

namespace ima_hex_digits_test {

TEST(ImaHexDigits, LowerCaseDigitsFilledToTheWidthAsked) {
  const struct {
    std::uintptr_t value;
    std::size_t width;
    const char *text;
  } cases[] = {
      {0, 8, "00000000"},     {0, 0, "0"},           {0xabc, 8, "00000abc"}, {0x12345678, 8, "12345678"},
      {0xdeadbeef, 8, "deadbeef"}, {0xff, 2, "ff"},  {0x100, 2, "100"},      {0xf, 1, "f"},
  };
  // The width is a minimum and never cuts digits: 0x100 in 2 gives three digits, and 0 in width 0
  // still gives one.
  for (const auto &c : cases) EXPECT_EQ(imaHexDigits(c.value, c.width), c.text) << c.value << " in " << c.width;
  // Shifting by 32 needs a type wider than 32 bits, hence the check on the size first.
  if (sizeof(std::uintptr_t) > 4) {
    // Wider addresses keep every digit.
    const std::uintptr_t wide = (static_cast<std::uintptr_t>(0x7f) << 32) | 0x00a0u;
    EXPECT_EQ(imaHexDigits(wide, 8), "7f000000a0");
  }
}

TEST(ImaHexDigits, AnAddressLeavesTheStreamsNumberFormatAlone) {
  std::ostringstream text;
  text << std::hex;
  // The stream is already in hex when the address is written, and 255 must still come out as ff
  // afterwards.
  ImaCoreMisc::printAddress(text, reinterpret_cast<const void *>(static_cast<std::uintptr_t>(0x1f2e)));
  text << ' ' << 255 << std::dec << ' ' << 255;
  EXPECT_EQ(text.str(), "0x00001f2e ff 255");
  std::ostringstream plain;
  // Null is written as eight zeros, and the 10 after it stays decimal.
  ImaCoreMisc::printAddress(plain, nullptr);
  plain << ' ' << 10;
  EXPECT_EQ(plain.str(), "0x00000000 10");
}

}  // namespace ima_hex_digits_test
