// Host build and emulated DLL give the same bytes for the same inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace guest_entries_test {

using ima_guest_testing::ImaGuestSession;

class GuestEntries : public ::testing::Test {
 protected:
  ImaGuestSession guest;
};

// A string entry's result: the returned size class and the representation
// bytes (count, length, characters, zero byte).
struct Representation {
  std::uint32_t sizeClass;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Representation &other) const {
    return sizeClass == other.sizeClass && bytes == other.bytes;
  }
};

std::uint32_t lengthIn(const std::vector<std::uint8_t> &out) {
  return static_cast<std::uint32_t>(out[4] | out[5] << 8 | out[6] << 16 | out[7] << 24);
}

Representation trimmed(std::uint32_t sizeClass, std::vector<std::uint8_t> out) {
  out.resize(8 + lengthIn(out) + 1);
  return {sizeClass, out};
}

std::string printed(const Representation &r) {
  std::string text = "size class " + std::to_string(r.sizeClass) + ":";
  for (std::uint8_t b : r.bytes) text += " " + std::to_string(b);
  return text;
}

// One string operation with two texts and two numbers; each entry uses the
// arguments it takes.
struct StringCase {
  const char *entry;
  std::string a, b;
  std::uint32_t x, y;
};

Representation runHost(const StringCase &c, std::vector<std::uint8_t> &out) {
  const auto na = static_cast<std::uint32_t>(c.a.size()), nb = static_cast<std::uint32_t>(c.b.size());
  const std::string entry = c.entry;
  std::uint32_t size = 0;
  if (entry == "DroskPtstringRepresent") size = DroskPtstringRepresent(c.a.data(), na, out.data());
  if (entry == "DroskPtstringAppend") size = DroskPtstringAppend(c.a.data(), na, c.b.data(), nb, out.data());
  if (entry == "DroskPtstringInsert") size = DroskPtstringInsert(c.b.data(), nb, c.a.data(), na, c.x, out.data());
  if (entry == "DroskPtstringErase") size = DroskPtstringErase(c.a.data(), na, c.x, c.y, out.data());
  if (entry == "DroskPtstringSubstr") size = DroskPtstringSubstr(c.a.data(), na, c.x, c.y, out.data());
  return trimmed(size, out);
}

Representation runGuest(ImaGuestSession &guest, const StringCase &c, std::size_t outSize) {
  const auto na = static_cast<std::uint32_t>(c.a.size()), nb = static_cast<std::uint32_t>(c.b.size());
  const std::uint32_t a = guest.putText(c.a), b = guest.putText(c.b), out = guest.reserve(outSize);
  const std::string entry = c.entry;
  std::uint32_t size = 0;
  if (entry == "DroskPtstringRepresent") size = guest.call(c.entry, {a, na, out});
  if (entry == "DroskPtstringAppend") size = guest.call(c.entry, {a, na, b, nb, out});
  if (entry == "DroskPtstringInsert") size = guest.call(c.entry, {b, nb, a, na, c.x, out});
  if (entry == "DroskPtstringErase" || entry == "DroskPtstringSubstr") size = guest.call(c.entry, {a, na, c.x, c.y, out});
  return trimmed(size, guest.bytes(out, outSize));
}

TEST_F(GuestEntries, SharedStringsGiveEqualBytes) {
  const std::string long_(3000, 'q');
  const StringCase cases[] = {
      {"DroskPtstringRepresent", "", "", 0, 0},
      {"DroskPtstringRepresent", "abcdefg", "", 0, 0},
      {"DroskPtstringRepresent", "abcdefgh", "", 0, 0},
      {"DroskPtstringRepresent", long_, "", 0, 0},
      {"DroskPtstringAppend", "abc", "defg", 0, 0},
      {"DroskPtstringAppend", "abcdefg", "h", 0, 0},
      {"DroskPtstringAppend", "", "tail", 0, 0},
      {"DroskPtstringAppend", long_, long_, 0, 0},
      {"DroskPtstringInsert", "abc", "XY", 1, 0},
      {"DroskPtstringInsert", "abc", "XY", 3, 0},
      {"DroskPtstringErase", "abcdef", "", 1, 2},
      {"DroskPtstringErase", "abcdef", "", 2, 99},
      {"DroskPtstringErase", "abcdef", "", 0, 6},
      {"DroskPtstringSubstr", "abc", "", 3, 1},
      {"DroskPtstringSubstr", "abcdef", "", 1, 3},
      {"DroskPtstringSubstr", "abcdef", "", 0, 0xFFFFFFFFu},
  };
  for (const StringCase &c : cases) {
    const std::size_t outSize = 8 + c.a.size() + c.b.size() + 1;
    std::vector<std::uint8_t> out(outSize);
    const Representation host = runHost(c, out);
    const Representation emulated = runGuest(guest, c, outSize);
    EXPECT_TRUE(host == emulated) << c.entry << "(" << c.a.substr(0, 10) << ", " << c.b.substr(0, 10) << ", " << c.x
                                  << ", " << c.y << ")\n host " << printed(host) << "\n guest " << printed(emulated);
  }
}

TEST_F(GuestEntries, StringSearchGivesEqualPositions) {
  struct Case {
    std::string text, pattern;
    std::uint32_t start;
  };
  const Case cases[] = {{"  ,abc,b", "b", 0}, {"  ,abc,b", "b", 5}, {"abc", "", 2}, {"abc", "x", 0}, {"abc", "c", 9}};
  for (const Case &c : cases) {
    const auto n = static_cast<std::uint32_t>(c.text.size()), m = static_cast<std::uint32_t>(c.pattern.size());
    const std::uint32_t host = DroskPtstringFind(c.text.data(), n, c.pattern.data(), m, c.start);
    const std::uint32_t emulated =
        guest.call("DroskPtstringFind", {guest.putText(c.text), n, guest.putText(c.pattern), m, c.start});
    EXPECT_EQ(emulated, host) << c.text << " / " << c.pattern;
  }
}

TEST_F(GuestEntries, TypeNamesGiveEqualText) {
  const std::string raws[] = {
      "17ImaTransformGroup",
      "St6vectorIiSaIiEE",
      "St6vectorIS_IiSaIiEESaIS1_EE",
      "St3mapIiiSt4lessIiESaISt4pairIKiiEEE",
      "class std::vector<int,class std::allocator<int> >",
      "a<b<c>>>",
      "void (__cdecl*)(int)",
  };
  for (const std::string &raw : raws) {
    const std::string host = DroskReadableTypeName(raw.c_str());
    EXPECT_EQ(guest.text(guest.call("DroskReadableTypeName", {guest.putText(raw)})), host) << raw;

    for (const std::uint32_t size : {2u * static_cast<std::uint32_t>(raw.size()) + 1, 6u}) {
      std::vector<char> buffer(size);
      const std::string hostSimple = DroskSimplifyTypeName(raw.c_str(), buffer.data(), size);
      const std::uint32_t guestBuffer = guest.reserve(size);
      EXPECT_EQ(guest.call("DroskSimplifyTypeName", {guest.putText(raw), guestBuffer, size}), guestBuffer);
      EXPECT_EQ(guest.text(guestBuffer), hostSimple) << raw << " in " << size << " bytes";
    }
  }
  EXPECT_EQ(guest.text(guest.call("DroskReadableTypeName", {guest.putText("17ImaTransformGroup")})),
            "ImaTransformGroup");
}

}  // namespace guest_entries_test
