// Messages formatted printf-style in the emulated DLL read as in the host
// build, text for text, and reach none of the C runtime's formatting: a
// refused contrast record gives its message instead of ending the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "IemFormatBattery.h"
#include "emu_crt.h"
#include "ima_session.h"

namespace iem_format_battery_test {

std::vector<std::string> textsOf(const std::vector<std::uint8_t> &bytes) {
  std::vector<std::string> texts;
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (byte != 0) {
      text += static_cast<char>(byte);
      continue;
    }
    texts.push_back(text);
    text.clear();
  }
  EXPECT_TRUE(text.empty()) << "unclosed text: " << text;
  return texts;
}

// The battery run emulated after the start-up, with every import its call
// reaches recorded.
struct EmulatedFormats {
  std::vector<std::uint8_t> bytes;
  std::set<std::string> reached;
};

EmulatedFormats runEmulated(std::uint32_t capacity) {
  EmulatedFormats run;
  const auto session = korvel::ima_session_open(
      KORVEL_IEM_BATTERY_TEST_DLL, "battery", {[&](const std::string &name) { run.reached.insert(name); }, {}});
  run.reached.clear();  // the start-up's own
  const std::uint32_t out = korvel::emu_heap_alloc(*session, capacity);
  const std::uint32_t size =
      korvel::emu_call(*session, korvel::emu_export_address(*session, "IemBatteryFormats"), {out, capacity});
  EXPECT_EQ(size, capacity);
  run.bytes = korvel::emu_read_bytes(*session, out, capacity);
  return run;
}

TEST(IemFormatBattery, EmulatedTextsEqualTheHostTexts) {
  const std::vector<std::uint8_t> hostBytes = iemRunFormatBattery();
  const EmulatedFormats emulated = runEmulated(static_cast<std::uint32_t>(hostBytes.size()));
  const std::vector<std::string> host = textsOf(hostBytes), guest = textsOf(emulated.bytes);
  ASSERT_EQ(guest.size(), host.size());
  for (std::size_t i = 0; i < host.size(); ++i) EXPECT_EQ(guest[i], host[i]) << "text " << i;
  EXPECT_EQ(emulated.bytes, hostBytes);
  // Nothing of the runtime's formatter, locale or errno: heap, copies and
  // searches, and the time and lock of the engine's error header (whose
  // lock the start-up made).
  EXPECT_EQ(emulated.reached,
            (std::set<std::string>{"EnterCriticalSection", "LeaveCriticalSection",
                                   "_ctime64", "_time64", "free", "malloc", "memchr", "memcpy", "memmove", "memset",
                                   "strlen"}));
}

TEST(IemFormatBattery, RefusedContrastRecordsGiveTheirMessages) {
  const std::vector<std::string> texts = textsOf(iemRunFormatBattery());
  const std::string function = "Function: OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl: ";
  const std::vector<std::string> expected = {
      function + "Invalid point: (-1, 70).",
      function + "Invalid midpoint: (4096, -32768).",
      function + "The lowInitialSlope value(-3.500000) is less than the minimum allowed value(0.100000).",
      function + "The highInitialSlope value(0.050000) is less than the minimum allowed value(0.100000).",
      function + "The lowInitialSlope value(10.000001) is greater than the maximum allowed value(10.000000).",
      function + "The highInitialSlope value(340282346638528859811704183484516925440.000000) is greater than "
                 "the maximum allowed value(10.000000).",
  };
  ASSERT_GT(texts.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<std::ptrdiff_t>(expected.size()), texts.end()),
            expected);
}

}  // namespace iem_format_battery_test
