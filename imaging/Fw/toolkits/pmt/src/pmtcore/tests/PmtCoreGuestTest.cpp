// A small tree is built, filled by key, listed and printed the same in the
// host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace pmt_core_guest_test {

using ima_guest_testing::ImaGuestSession;

TEST(PmtCoreGuest, TreeTextsMatchTheHostBuild) {
  ImaGuestSession guest;
  const struct {
    const char *key, *value, *query;
  } cases[] = {
      {"Camera.Make", "Korvel \xC3\xBC", ""},
      {"Camera.Lens[0]", "2.8 3.14159265 1e-7 1e39", "Camera.*[*]"},
      {"Shots[3]", "70000", "*[*]"},
      {"Shots[1]", "-12x", "Shots[0-2]"},
      {"Camera.Lens[3]", "0.1 nan 5", "?.Lens[*]"},
      {"Camera.Lens[4]", "1", "*[*]"},
      {"Camera[1]", "x", "*"},
      {"Shots[2-1]", "9", "Shots[*]"},
      {"Shots[", "9", "Shots[99999999999]"},
      {"Camera.Make", "\xFF bad", "Camera.Make"},
  };
  for (const auto &c : cases) {
    std::vector<char> host(512, 0);
    const std::uint32_t hostLength = PmtCoreTreeText(c.key, c.value, c.query, host.data(), 512);
    const std::uint32_t out = guest.reserve(512);
    EXPECT_EQ(guest.call("PmtCoreTreeText", {guest.putText(c.key), guest.putText(c.value), guest.putText(c.query), out,
                                             512}),
              hostLength)
        << c.key;
    EXPECT_EQ(guest.text(out), std::string(host.data())) << c.key;
  }
  // The answers themselves, as the host gives them.
  std::vector<char> text(512, 0);
  PmtCoreTreeText("Camera.Lens[1]", "2.8 3.14159265", "*[*]", text.data(), 512);
  EXPECT_STREQ(text.data(),
               "{vector<float>,Camera.Lens,}\n"
               "{vector<float>,Camera.Lens,2.8 3.14159}\n");
}

}  // namespace pmt_core_guest_test
