// The DRA record's constructor and the table generation give the same bytes
// in the host build and in the emulated DLL on the same inputs; the arrays
// of the emulated object end at unmapped pages, so a write past any of them
// stops the call.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImaGuestSession.h"
#include "ImaGuardedBlocks.h"
#include "OrvDraCapabilityImpl.h"
#include "emu.h"
#include "ima_layout.h"
#include "orvNoError.h"

namespace orv_dra_guest_test {

using ima_guest_testing::ImaGuardedBlocks;
using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kBins = 4096;

template <class T>
Bytes bytesOf(const T *values, std::size_t n) {
  Bytes bytes(n * sizeof(T));
  std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

TEST(OrvDraGuest, ConstructorWritesTheSameBytesAndReturnsTheRecord) {
  ImaGuestSession guest;
  alignas(OrvDraParams) unsigned char host[sizeof(OrvDraParams)];
  // Volatile stores: the compiler may not drop them before the constructor.
  volatile unsigned char *fill = host;
  // A byte pattern instead of zeros makes bytes that the constructor skips visible: both copies
  // start alike, so a byte written in one build and left alone in the other shows as a difference.
  for (std::size_t i = 0; i < sizeof host; ++i) fill[i] = static_cast<unsigned char>(i * 7 + 3);
  // The guest copy has to be taken before the host constructor runs; otherwise the guest would
  // start from a finished record and the comparison would prove nothing.
  const std::uint32_t record = guest.put(host, sizeof host);
  new (host) OrvDraParams();
  korvel::emu_write_reg(guest.session(), UC_X86_REG_ECX, record);
  EXPECT_EQ(guest.call("OrvDraParamsConstruct"), record);
  EXPECT_EQ(guest.bytes(record, sizeof host), bytesOf(host, sizeof host));
}

struct GenerateCase {
  const char *name;
  std::int32_t binFactor;
  std::int32_t lighting;
  bool remap;
  bool spread;  // a wide histogram, else a narrow one inside the paper
};

class OrvDraGenerateGuest : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(OrvDraGenerateGuest, MatchesTheHostBuild) {
  const GenerateCase &c = GetParam();
  OrvDraParams params = OrvDraParams::cleared();
  params.binFactor = c.binFactor;
  // Averaging is switched off for the back-lit case alone, so the parameter list covers both ways
  // of combining the two ranges.
  params.bDoAverage = c.lighting != 1;
  params.highFrontlitTTC.y[1] = 0.7f, params.highFrontlitTTC.slope[0] = 0.7f;
  // Slopes are stored beside the points and must be changed with them. With points at x 0, 1 and
  // 10, y[1] = 1.2 gives 1.2 / 1 and (10 - 1.2) / 9 = 0.9778.
  params.lowNormalTTC.y[1] = 1.2f, params.lowNormalTTC.slope[0] = 1.2f, params.lowNormalTTC.slope[1] = 0.9778f;
  std::vector<std::int32_t> lum(kBins), edge(kBins);
  for (std::int32_t i = 0; i < kBins; ++i) {
    // The wide histogram has its main body in 801 to 2599, past both ends of the paper range 860
    // to 1900; the narrow one keeps it in 1301 to 1599. Edge counts cover half that width.
    const std::int32_t centre = c.spread ? 1700 : 1450, width = c.spread ? 900 : 150;
    const std::int32_t d = i - centre;
    lum[i] = d * d < width * width ? 40 + (i * 37) % 23 : (i % 97 == 0 ? 2 : 0);
    edge[i] = d * d < (width / 2) * (width / 2) ? 5 + (i % 7) : 0;
  }
  std::vector<std::int16_t> remap(kBins);
  // The remap squeezes the codes into 300 to 3371, so some share a target: 4 and 5 both go to 303.
  // Their counts have to add up there.
  for (std::int32_t i = 0; i < kBins; ++i) remap[i] = static_cast<std::int16_t>(c.remap ? (i * 3) / 4 + 300 : i);
  // One entry below the table and one above it make both builds go through the clamping.
  if (c.remap) remap[17] = -40, remap[4000] = 9000;

  OrvDraCapabilityImpl host(params);
  ASSERT_EQ(host.getError(), orvNoError);
  OrvErrorPtr error;
  host.allocateMemory(error, kBins, true, true);
  ASSERT_EQ(error, orvNoError);
  std::copy(lum.begin(), lum.end(), host.results.lumHist);
  std::copy(edge.begin(), edge.end(), host.results.edgeHist);
  // The host receives a table in every case, an identity one when the case has no remap, while the
  // guest then receives null. The comparison therefore also requires null and identity to give the
  // same result.
  host.generateLut(error, c.lighting, remap.data());
  ASSERT_EQ(error, orvNoError);

  ImaGuestSession guest;
  korvel::EmuSession &session = guest.session();
  // Pointers in the DLL have 32 bits, so host offsets do not fit its object. The layout read from
  // the session supplies each offset and the object's size.
  const korvel::ImaLayout layout = korvel::ImaLayout::read(session);
  const auto field = [&](const char *name) { return layout.at(std::string("OrvDraCapabilityImpl.") + name); };
  ImaGuardedBlocks blocks(session);
  const std::uint32_t object = blocks.make(layout.at("OrvDraCapabilityImpl.size"));
  // The record is copied byte for byte, which relies on both builds laying out OrvDraParams
  // identically.
  korvel::emu_write_bytes(session, object + field("params"), bytesOf(&params, 1));
  // Generation writes this many coarse bins, so the division must leave no remainder: factors 1, 4
  // and 16 give 4096, 1024 and 256.
  const std::uint32_t large = static_cast<std::uint32_t>(kBins / c.binFactor);
  const auto word = [&](const char *name, std::uint32_t value) {
    korvel::emu_write_bytes(session, object + field(name), bytesOf(&value, 1));
  };
  word("nSmallBins", kBins);
  word("nLargeBins", large);
  const std::uint32_t lumHist = blocks.make(4 * kBins, bytesOf(lum.data(), lum.size()));
  const std::uint32_t edgeHist = blocks.make(4 * kBins, bytesOf(edge.data(), edge.size()));
  word("lumHist", lumHist);
  word("edgeHist", edgeHist);
  const char *coarse[] = {"lumLargeHist", "lumCumHist", "edgeLargeHist", "edgeCumHist"};
  std::uint32_t coarseBlocks[4];
  for (int k = 0; k < 4; ++k) word(coarse[k], coarseBlocks[k] = blocks.make(4 * large));
  word("workHist", blocks.make(4 * kBins));
  const std::uint32_t lut = blocks.make(2 * kBins);
  word("DraLut", lut);
  const std::uint32_t remapBlock = blocks.make(2 * kBins, bytesOf(remap.data(), remap.size()));
  // The slot starts with a value that is no handle, so the check below passes only if the entry
  // has stored one.
  const std::uint32_t slot = blocks.make(4, Bytes{0xEE, 0xEE, 0xEE, 0xEE});

  korvel::emu_write_reg(session, UC_X86_REG_ECX, object);
  EXPECT_EQ(guest.call("OrvDraCapabilityImplGenerateLut",
                       {slot, static_cast<std::uint32_t>(c.lighting), c.remap ? remapBlock : 0u}),
            slot);
  // Success is the DLL's own orvNoError handle, so the slot is compared with that variable in
  // guest memory and not with the host's.
  EXPECT_EQ(guest.word(slot), guest.word(layout.at("orvNoError.address")));
  EXPECT_EQ(guest.bytes(lut, 2 * kBins), bytesOf(host.results.DraLut, kBins));
  const OrvDraResults &r = host.results;
  // Six 16-bit values from lumMin on are compared in one read, so they have to stay adjacent in
  // both layouts.
  EXPECT_EQ(guest.bytes(object + field("lumMin"), 12), bytesOf(&r.lumMin, 6));
  EXPECT_EQ(guest.word(object + field("nLumPixels")), static_cast<std::uint32_t>(r.nLumPixels));
  EXPECT_EQ(guest.word(object + field("nEdgePixels")), static_cast<std::uint32_t>(r.nEdgePixels));
  // The input histograms are compared too, because a remap moves their counts in place.
  EXPECT_EQ(guest.bytes(lumHist, 4 * kBins), bytesOf(r.lumHist, kBins));
  EXPECT_EQ(guest.bytes(edgeHist, 4 * kBins), bytesOf(r.edgeHist, kBins));
  const std::int32_t *hostCoarse[] = {r.lumLargeHist, r.lumCumHist, r.edgeLargeHist, r.edgeCumHist};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(guest.bytes(coarseBlocks[k], 4 * large), bytesOf(hostCoarse[k], large)) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvDraGenerateGuest,
                         ::testing::Values(GenerateCase{"defaults", 4, 0, false, true},
                                           GenerateCase{"narrow", 4, 0, false, false},
                                           GenerateCase{"front-lit remapped", 4, 2, true, true},
                                           GenerateCase{"back-lit union", 1, 1, true, true},
                                           GenerateCase{"wide bins", 16, 0, true, false}),
                         [](const auto &info) {
                           // Test names in gtest may hold only letters, digits and underscores, so
                           // the spaces and hyphens of the case names are replaced.
                           std::string name = info.param.name;
                           for (char &ch : name)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return name;
                         });

}  // namespace orv_dra_guest_test
