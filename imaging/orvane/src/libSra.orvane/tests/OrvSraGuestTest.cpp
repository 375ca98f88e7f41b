// The rendering tables and the product-code answers come out the same, bit
// for bit, in the emulated DLL as in the host build, on the same input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvSraParams.h"

namespace orv_sra_guest_test {

using ima_guest_testing::ImaGuestSession;

// Each test runs an entry function twice on the same input, once as host code and once through a
// guest session, and compares what both leave behind. Inputs are copied into guest memory, where
// put and reserve give 32-bit addresses; output addresses are kept and read back after the call.
// Results are compared as raw bytes, so a difference in the last bit of a double counts. Checks on
// the host results alone keep both builds from being wrong in the same way unnoticed.
constexpr std::uint32_t kTextSize = 512;
constexpr std::uint32_t kTableValues = 3 * 4096;

// The inputs of one build; gamma is passed in and also written back by the entry.
struct Case {
  const char *what;
  std::vector<double> tuning;
  std::int16_t shifts[3];
  double axes[3];
  float neutralStep;
  std::int32_t useDp2;
  double gamma;
  // Entries taken off the end of the forward table (a table that does not
  // fit is refused in both builds).
  std::int32_t forwardCut;
};

// The order must match the field list in OrvSraBuildTables, which reads twelve doubles by
// position. There darken comes before lighten, the reverse of the parameters here.
std::vector<double> tuning(double lighten = 0, double darken = 0, double step = 0) {
  return {0.95, 0.7, 0.18, 300, 10, 0, 2257, 3903, darken, lighten, step, 8};
}

TEST(OrvSraGuest, TheTablesOfOneFrame) {
  const OrvSraParams defaults;
  const std::vector<std::int16_t> forward(defaults.m_pForwardLut.get(), defaults.m_pForwardLut.get() + 4096);
  const std::vector<std::int16_t> backward(defaults.m_pBackLut.get(), defaults.m_pBackLut.get() + 3904);
  // The set covers standard builds with starting gammas of 1.0, 1.5 and 0.6, switched builds on
  // both sides of zero shift, and a refusal. At the limit the mean shift is about -10.3, so the
  // adjustment is near -2.07 and gamma is held at 0.5.
  const std::vector<Case> cases = {
      {"neutral", tuning(), {0, 0, 0}, {2257, 0, 0}, 0.0f, 0, 1.0, 0},
      {"bright and coloured", tuning(), {12, -7, 30}, {2690.5, 13.25, -41.5}, 0.0f, 0, 1.0, 0},
      {"dark, steeper", tuning(), {-40, -40, -40}, {1650, -3, 8}, 0.0f, 0, 1.5, 0},
      {"flatter", tuning(), {0, 0, 0}, {2257, 0, 0}, 0.0f, 0, 0.6, 0},
      {"switched, lighter", tuning(0.5, 0.5, 1), {10, 10, 10}, {2300, 1, 2}, 10.0f, 1, 1.0, 0},
      {"switched, at the limit", tuning(0.5, 0.5, 4), {-10, -12, -9}, {2200, 0, 0}, 10.0f, 1, 1.0, 0},
      {"a forward table too short", tuning(), {0, 0, 0}, {2257, 0, 0}, 0.0f, 0, 1.0, 1},
  };
  ImaGuestSession guest;
  for (const Case &c : cases) {
    const std::int32_t forwardCount = 4096 - c.forwardCut;
    // The refused build returns before it writes a table, so both sides must still show the -1
    // filling.
    std::vector<std::int16_t> hostTables(kTableValues, -1);
    char hostText[kTextSize];
    // A copy, because the entry overwrites it and the guest has to start from the same value.
    double hostGamma = c.gamma;
    const std::uint32_t hostCode =
        OrvSraBuildTables(c.tuning.data(), forward.data(), forwardCount, backward.data(), 3904, c.shifts, c.axes,
                          &c.neutralStep, c.useDp2, &hostGamma, hostTables.data(), hostText, kTextSize);

    // These three addresses are kept because the entry writes there; the other buffers are only
    // read.
    const std::uint32_t gamma = guest.put(&c.gamma, sizeof c.gamma);
    const std::uint32_t tables = guest.put(std::vector<std::int16_t>(kTableValues, -1).data(), kTableValues * 2);
    const std::uint32_t text = guest.reserve(kTextSize);
    // Doubles and the float are passed by address, so each argument fills exactly one 32-bit word.
    const std::uint32_t code = guest.call(
        "OrvSraBuildTables",
        {guest.put(c.tuning.data(), c.tuning.size() * 8), guest.put(forward.data(), forward.size() * 2),
         static_cast<std::uint32_t>(forwardCount), guest.put(backward.data(), backward.size() * 2), 3904,
         guest.put(c.shifts, sizeof c.shifts), guest.put(c.axes, sizeof c.axes), guest.put(&c.neutralStep, 4),
         static_cast<std::uint32_t>(c.useDp2), gamma, tables, text, kTextSize});
    EXPECT_EQ(code, hostCode) << c.what;
    EXPECT_EQ(guest.text(text), hostText) << c.what;
    std::vector<std::uint8_t> hostBytes(kTableValues * 2);
    std::memcpy(hostBytes.data(), hostTables.data(), hostBytes.size());
    EXPECT_EQ(guest.bytes(tables, kTableValues * 2), hostBytes) << c.what;
    std::vector<std::uint8_t> hostGammaBytes(8);
    // Comparing bytes also tells 0.0 from -0.0, which == would not.
    std::memcpy(hostGammaBytes.data(), &hostGamma, 8);
    EXPECT_EQ(guest.bytes(gamma, 8), hostGammaBytes) << c.what;
    if (c.forwardCut == 0) {
      EXPECT_EQ(hostCode, 0u) << c.what << ": " << hostText;
    } else {
      EXPECT_EQ(hostCode, 1u) << c.what;
    }
  }
}

TEST(OrvSraGuest, ProductCodeAnswers) {
  // Mixed separators, comments, a number past 32 bits (kept to its low 16
  // bits as a 16-bit store keeps it), more than sixteen numbers, text that
  // is no number, and an overlong line that ends the table.
  const std::string text = "# speeds\n100,125 160  200\n\n* another comment\n" + std::string(20, '7') +
                           "\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n-5, x, 40000\n" +
                           std::string(300, '9') + "\n400\n";
  // Pairs of row and column. They include column 16, just past the end of a row, row 4, which the
  // overlong line keeps from being read, and rows 128 and -1; all of these answer 0.
  const std::vector<std::int32_t> codes = {0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 0, 2, 15, 2, 16, 3, 0, 3, 1,
                                           3, 2, 4, 0, 128, 0, -1, 0, 127, 15};
  const std::uint32_t count = static_cast<std::uint32_t>(codes.size() / 2);
  std::vector<std::int16_t> hostAnswers(count, -1);
  const std::uint32_t hostRows = OrvProdCodeTableAnswers(text.c_str(), codes.data(), count, hostAnswers.data());
  // Comment lines and the blank line are not counted, which leaves the rows starting with 100, the
  // sevens, 1 and -5.
  EXPECT_EQ(hostRows, 4u);
  // The word x takes up a column with value 0, so 40000 stays in column 2 and wraps to -25536.
  EXPECT_EQ(hostAnswers, (std::vector<std::int16_t>{100, 125, 160, 200, 0, -1, 16, 0, -5, 0,
                                                    static_cast<std::int16_t>(40000 - 65536), 0, 0, 0, 0}));

  ImaGuestSession guest;
  // Two bytes for each 16-bit answer.
  const std::uint32_t answers = guest.reserve(count * 2);
  EXPECT_EQ(guest.call("OrvProdCodeTableAnswers",
                       {guest.putText(text), guest.put(codes.data(), codes.size() * 4), count, answers}),
            hostRows);
  std::vector<std::uint8_t> hostBytes(count * 2);
  std::memcpy(hostBytes.data(), hostAnswers.data(), hostBytes.size());
  EXPECT_EQ(guest.bytes(answers, count * 2), hostBytes);
}

}  // namespace orv_sra_guest_test
