// Every scene-balance routine gives the same bytes in the host build and in
// the emulated DLL on the same input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "ImaGuestSession.h"
#include "guest_folders.h"
#include "ima_session.h"
#include "SbaFrameFixture.h"
#include "SbaPcodeBuilder.h"
#include "SbaSamplingFixture.h"

namespace sba_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using namespace sba_testing;

// Gives the raw object bytes of n values, padding included, so that a host record can be compared
// with guest memory in one step. T must be trivially copyable and have the same layout on both
// sides.
template <class T>
Bytes bytesOf(const T *values, std::size_t n) {
  Bytes bytes(n * sizeof(T));
  // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (n != 0) std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

template <class T>
Bytes bytesOf(const std::vector<T> &values) {
  return bytesOf(values.data(), values.size());
}

// Googletest builds a new fixture for every test and every parameter, so no guest memory or DLL
// state carries over from one case to the next.
class SbaGuest : public ::testing::Test {
 protected:
  // Returns the guest address of the copy. The size goes in as bytes, while callers that step
  // through the copy must scale by the element size themselves.
  template <class T>
  std::uint32_t put(const std::vector<T> &values) {
    return guest.put(values.data(), values.size() * sizeof(T));
  }
  // Copies the host object as it lies in memory, so it suits records without pointers. Records
  // that hold addresses, such as the image and the adjustment, are spelled out as lists of 32-bit
  // words instead.
  template <class T>
  std::uint32_t putRecord(const T &record) {
    return guest.put(&record, sizeof record);
  }
  // Each argument is one 32-bit word. Signed variables need a cast, because a braced list refuses
  // the narrowing, and signed results are cast back by the caller.
  std::uint32_t call(const char *entry, std::initializer_list<std::uint32_t> words) { return guest.call(entry, words); }

  ImaGuestSession guest;
};

// A frame with texture in every channel; the guest gets the same pixels.
SamplingRun texturedFrame(std::int32_t w, std::int32_t h) {
  SamplingRun frame(w, h);
  // The three strides and moduli differ so that a swapped channel shows up, and all values stay
  // below 4096. At width 108, pixel 200 gets r = 7400 % 4000 = 3400, g = 11500 % 3900 = 3700 and b
  // = 2200 + 7 = 2207, the 7 coming from its row.
  for (std::int32_t i = 0; i < w * h; ++i) {
    frame.r[i] = static_cast<std::uint16_t>((i * 37) % 4000);
    frame.g[i] = static_cast<std::uint16_t>((i * 53 + 900) % 3900);
    frame.b[i] = static_cast<std::uint16_t>((i * 11 + (i / w) * 7) % 4090);
  }
  return frame;
}

// A layout of 1 passes one interleaved block of pixels, and 0 passes three separate planes.
struct SamplingCase {
  std::int32_t w, h, wantHue, wantSaturation, flags, layout, cellMode;
};

// The parameter comes in through WithParamInterface because SbaGuest already derives from Test,
// and TestWithParam would add a second Test base.
class SbaSamplingGuest : public SbaGuest, public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(SbaSamplingGuest, MatchesTheHostBuild) {
  const SamplingCase &c = GetParam();
  // The host frame is the source of the guest's input and also receives the host's output, so
  // everything must be copied to the guest before the host routine runs.
  SamplingRun host = texturedFrame(c.w, c.h);
  host.wantHue = c.wantHue, host.wantSaturation = c.wantSaturation, host.flags = c.flags;
  host.grid.cellMode = c.cellMode;
  host.target[0] = 70, host.target[1] = -20, host.floor[0] = 200, host.floor[1] = 100, host.floor[2] = 50;
  host.offsets[2] = 15;
  std::vector<std::uint16_t> interleaved(3 * c.w * c.h);
  for (std::int32_t i = 0; i < c.w * c.h; ++i)
    interleaved[3 * i] = host.r[i], interleaved[3 * i + 1] = host.g[i], interleaved[3 * i + 2] = host.b[i];

  // The guest image is four words: the layout, then three plane addresses. With interleaved pixels
  // only the first address is used and the other two are zero.
  std::uint32_t image;
  if (c.layout == 1) {
    image = put(std::vector<std::uint32_t>{1, put(interleaved), 0, 0});
  } else {
    image = put(std::vector<std::uint32_t>{0, put(host.r), put(host.g), put(host.b)});
  }
  const std::uint32_t planes = put(host.planes);
  // The routine takes the address of a cell that holds the plane address, so the guest needs this
  // extra word, just as the host passes &base below.
  const std::uint32_t planeBase = put(std::vector<std::uint32_t>{planes});
  const std::uint32_t stats = putRecord(host.stats), grid = putRecord(host.grid);
  // Six bytes are the three 16-bit channel values.
  const std::uint32_t target = guest.put(host.target, 6), reference = guest.put(host.reference, 6);
  // These words mirror hostAdjust. They are written out because a host pointer can be wider than
  // the guest's 32-bit address.
  const std::uint32_t adjust = put(std::vector<std::uint32_t>{0, target, 0, 0});
  const std::uint32_t offsets = guest.put(host.offsets, 6), floor = guest.put(host.floor, 6);
  const auto code = static_cast<std::int32_t>(
      call("createAlgData", {image, planeBase, static_cast<std::uint32_t>(c.wantHue),
                             static_cast<std::uint32_t>(c.wantSaturation), stats, grid, adjust, reference, offsets,
                             static_cast<std::uint32_t>(c.flags), 0, floor}));

  if (c.layout == 1) {
    // The host reads the same interleaved pixels.
    host.r.assign(1, 0);
  }
  const SbaImage hostImage{c.layout, c.layout == 1 ? interleaved.data() : host.r.data(), host.g.data(), host.b.data()};
  const SbaAdjust hostAdjust{0, host.target, 0, nullptr};
  std::int16_t *base = host.planes.data();
  const std::int32_t hostCode = createAlgData(&hostImage, &base, c.wantHue, c.wantSaturation, &host.stats, &host.grid,
                                              &hostAdjust, host.reference, host.offsets, c.flags, 0, host.floor);
  // The outputs are compared whatever the code is, so a refused frame has to leave the same bytes
  // behind on both sides as well.
  EXPECT_EQ(code, hostCode);
  EXPECT_EQ(guest.bytes(planes, host.planes.size() * 2), bytesOf(host.planes));
  EXPECT_EQ(guest.bytes(stats, sizeof host.stats), bytesOf(&host.stats, 1));
  EXPECT_EQ(guest.bytes(grid, sizeof host.grid), bytesOf(&host.grid, 1));
  EXPECT_EQ(guest.bytes(offsets, 6), bytesOf(host.offsets, 3));
}

// The second case is the one with interleaved pixels, and the third the one with a cell mode other
// than 0. The last is a very small frame of 200 pixels.
INSTANTIATE_TEST_SUITE_P(Frames, SbaSamplingGuest,
                         ::testing::Values(SamplingCase{108, 72, 0, 0, 0, 0, 0}, SamplingCase{75, 50, 1, 1, 0x200, 1, 0},
                                           SamplingCase{110, 49, 0, 1, 0x100, 0, 2},
                                           SamplingCase{20, 10, 0, 0, 0, 0, 0}));

struct ScpCase {
  std::int16_t option, weighting;
  double strength, limit;
  std::int32_t gmSlope, gmOffset, illSlope, illOffset;
};

class SbaScpGuest : public SbaGuest, public ::testing::WithParamInterface<ScpCase> {};

TEST_P(SbaScpGuest, MatchesTheHostBuild) {
  const ScpCase &c = GetParam();
  const SbaSCPSettings settings{c.option, c.weighting, 0, c.strength, c.limit};
  // One block holds three tables of 4096 entries. The fill of -3 makes an entry show up when only
  // one side writes it.
  std::vector<std::int16_t> tables(3 * 4096, -3);
  double result[9] = {};
  // The tables are copied before the host call below overwrites them. The 72 bytes reserved are
  // nine doubles.
  const std::uint32_t guestTables = put(tables), guestResult = guest.reserve(72), guestSettings = putRecord(settings);
  // Guest offsets count bytes and host offsets count elements: guestTables + 8192 is the same
  // entry as tables.data() + 4096, the start of the second table.
  const auto code = static_cast<std::int32_t>(call(
      "SbaBuildSCPLuts", {4096, static_cast<std::uint32_t>(c.gmSlope), static_cast<std::uint32_t>(c.gmOffset),
                          static_cast<std::uint32_t>(c.illSlope), static_cast<std::uint32_t>(c.illOffset), 310, 420,
                          530, guestSettings, guestResult, guestTables, guestTables + 8192, guestTables + 16384}));
  EXPECT_EQ(code, SbaBuildSCPLuts(4096, c.gmSlope, c.gmOffset, c.illSlope, c.illOffset, 310, 420, 530, &settings,
                                  result, tables.data(), tables.data() + 4096, tables.data() + 8192));
  EXPECT_EQ(guest.bytes(guestTables, tables.size() * 2), bytesOf(tables));
  // The tables must agree for any code, but the nine results are compared only after success.
  if (code == 0) {
    EXPECT_EQ(guest.bytes(guestResult, 72), bytesOf(result, 9));
  }
}

// The cases cover options 0, 1 and 2, slopes of both signs, and a last one with all slopes,
// offsets and the limit at zero.
INSTANTIATE_TEST_SUITE_P(Settings, SbaScpGuest,
                         ::testing::Values(ScpCase{0, 1, 0.8, 0.2, 1234, -30, -876, 45},
                                           ScpCase{1, 0, 1.0, 0.01, 3000, 0, 2500, 0},
                                           ScpCase{2, 1, 0.5, 1000.0, -400, 10, 300, -10},
                                           ScpCase{2, 0, 1.0, 0.0, 0, 0, 0, 0}));

TEST_F(SbaGuest, PcodeDecodingMatchesTheHostBuild) {
  // Each entry is a tag, a count and that many words: tag 12 carries 22 words, then tags 16, 30,
  // 58 and 59 carry one word each.
  const Words tags = Words{12, 22} + Words(22, 0x0F0F) + Words{16, 1, 63, 30, 1, -7, 58, 1, 4, 59, 1, 5};
  for (const Words &block : {pcodeBlock(tags, programSection(constantPrograms(33))),
                             swappedWords(pcodeBlock(tags, programSection(constantPrograms(31)))),
                             pcodeBlock(tags, programSection(constantPrograms(20)))}) {
    SbaPcode *host = nullptr;
    // The length argument is in bytes, so the count of 16-bit words is doubled.
    const std::int32_t hostCode = SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &host);
    // The cell starts at zero, which lets the failure branch check that a refused block leaves no
    // record address in it.
    const std::uint32_t result = put(std::vector<std::uint32_t>{0});
    const auto code = static_cast<std::int32_t>(
        call("SbaDecodePcode", {put(block), static_cast<std::uint32_t>(2 * block.size()), result}));
    EXPECT_EQ(code, hostCode);
    if (hostCode == 0) {
      const std::uint32_t record = guest.word(result);
      // The test stops here on a null record, since the reads below use it as a base address.
      ASSERT_NE(record, 0u);
      // Only the part before the program state is compared as a block. The state itself holds
      // addresses, which differ between the two builds.
      EXPECT_EQ(guest.bytes(record, offsetof(SbaPcode, program)), bytesOf(reinterpret_cast<std::uint8_t *>(host),
                                                                           offsetof(SbaPcode, program)));
      // Program state words that are not addresses: item count, program
      // count, output count.
      EXPECT_EQ(guest.word(record + 312 + 32), 0u);
      // The offsets are the guest's own, written as numbers because pointers in the host's struct
      // may shift its fields. The program count lies at record + 352 and the output count at
      // record + 388.
      EXPECT_EQ(guest.word(record + 312 + 40), static_cast<std::uint32_t>(host->program.programCount));
      EXPECT_EQ(guest.word(record + 312 + 76), static_cast<std::uint32_t>(host->program.outputCount));
    } else {
      EXPECT_EQ(guest.word(result), 0u);
    }
    // Runs after refused blocks too, when host may still be null.
    SbaFreePcode(host);
  }
}

TEST_F(SbaGuest, PreferenceMatchesTheHostBuild) {
  // The braces zero every field that is not set below, so both sides start from the same full
  // record.
  SbaExposureRecord exposure{};
  exposure.tsxd[0] = 912, exposure.tsxd[1] = -31, exposure.tsxd[2] = 44;
  for (int i = 0; i < 4; ++i) exposure.ave_den[i] = static_cast<std::int16_t>(400 + 13 * i);
  exposure.framefpo[0] = 25, exposure.framefpo[1] = -8, exposure.framefpo[2] = 3;
  exposure.numpred = 60;
  // Fills all 150 entries, from -100 up to 347, although numpred says 60, so reading past the
  // stated count would still meet the same numbers on both sides.
  for (int i = 0; i < 150; ++i) exposure.pred[i] = static_cast<std::int16_t>(3 * i - 100);
  SbaFOSResults fos{};
  fos.orderFpo[0] = 870, fos.orderFpo[1] = 12, fos.orderFpo[2] = -9;
  SbaPrefsRecord prm{};
  // The values differ from channel to channel, so that mixing up two channels changes the result.
  const std::int16_t fpo[3] = {510, 530, 470}, fpa[3] = {5, -3, 2}, neu[3] = {900, 1100, 950},
                     neo[3] = {1200, 800, 1000};
  for (int c = 0; c < 3; ++c) prm.fpo[c] = fpo[c], prm.fpa[c] = fpa[c], prm.neu[c] = neu[c], prm.neo[c] = neo[c];
  prm.pcls = 12, prm.cmm = 950, prm.lowerLimit = -300, prm.upperLimit = 250, prm.balancePoint = 1010;
  // The first five values repeat one hex digit in both places, from 0 to 4. The last sets the low
  // digit alone.
  for (std::int32_t sources : {0x00, 0x11, 0x22, 0x33, 0x44, 0x03}) {
    SbaPreferenceRecord host{};
    const std::int32_t hostCode = Preference(&exposure, &fos, &host, &prm, sources);
    // A fresh zeroed record for each pass keeps the fields written for one source from showing up
    // in the next.
    const std::uint32_t record = putRecord(SbaPreferenceRecord{});
    const auto code = static_cast<std::int32_t>(call(
        "Preference", {putRecord(exposure), putRecord(fos), record, putRecord(prm), static_cast<std::uint32_t>(sources)}));
    EXPECT_EQ(code, hostCode) << sources;
    EXPECT_EQ(guest.bytes(record, sizeof host), bytesOf(&host, 1)) << sources;
  }
  // The second argument, the order statistics, is null here. The refusal is checked against the
  // fixed code 6308, with no host call.
  const auto refused = static_cast<std::int32_t>(
      call("Preference", {putRecord(exposure), 0, putRecord(SbaPreferenceRecord{}), putRecord(prm), 0x30}));
  EXPECT_EQ(refused, 6308);
}

TEST_F(SbaGuest, SectorTablesMatchTheHostBuild) {
  // A sector takes four words, so these definitions hold three sectors, one sector and two
  // sectors.
  const std::vector<std::vector<std::int16_t>> definitions = {
      {1, 60, 30, 20, 50, 120, 70, 0, 90, 30, 110, 40},
      {5, 250, 80, 10},
      {1, 100, 20, 0, 80, 100, 100, 0}};
  // Taken by value because the copy is lengthened: 24 words for six sectors plus four zero words
  // make 28.
  for (std::vector<std::int16_t> d : definitions) {
    d.resize(28, 0);  // six sectors and the eight zero bytes the native library adds
    // Both tables start filled with 0xAB, so a byte that only one side writes is caught.
    std::vector<std::uint8_t> host(4150, 0xAB);
    const std::int32_t hostCode = Makesfs(d.data(), host.data());
    const std::uint32_t table = put(std::vector<std::uint8_t>(4150, 0xAB));
    EXPECT_EQ(static_cast<std::int32_t>(call("Makesfs", {put(d), table})), hostCode);
    EXPECT_EQ(guest.bytes(table, 4150), host);
  }
}

// The density cells of a minimum triple, as the older caller lays them out:
// the triple in one block, the cells in another, two matrices.
TEST_F(SbaGuest, DensityCellsMatchTheHostBuild) {
  // Each case has a triple of densities, two matrices of nine entries and an offset that may be
  // negative.
  struct Case {
    std::vector<std::int16_t> triple, first, second;
    std::int32_t offset;
  } cases[] = {
      {{300, 250, 200}, {1000, 0, 0, 0, 1000, 0, 0, 0, 1000}, {1000, 0, 0, 0, 1000, 0, 0, 0, 1000}, 0},
      {{3, -3, 1}, {500, 0, 0, 0, 500, 0, 0, 0, 1500}, {333, 333, 334, -500, 0, 0, 2000, 2000, 0}, 7},
      {{30000, -30000, 123}, {2000, 0, 0, 0, 2000, 0, 10, 20, 30}, {0, 0, -1000, 0, 1000, 0, 999, 1, 1}, -9},
  };
  for (const Case &c : cases) {
    // Eight cells are set up but only the first six are passed, so the last two must keep 0x5A5A
    // and catch a write past the end.
    std::vector<std::int16_t> host(8, 0x5A5A);
    const std::int16_t *t = c.triple.data();
    const std::int32_t hostCode = SbaCalcDens(t, t + 1, t + 2, 1, nullptr, nullptr, 1, c.first.data(), c.second.data(),
                                              c.offset, &host[0], &host[1], &host[2], &host[3], &host[4], &host[5]);
    // Addresses into this block advance by two bytes per value: triple + 2 is the host's t + 1.
    const std::uint32_t triple = put(c.triple), cells = put(std::vector<std::int16_t>(8, 0x5A5A));
    const std::uint32_t code = call("_sbaCalcDens", {triple, triple + 2, triple + 4, 1, 0x102d2728, 0x102d273a, 1,
                                                     put(c.first), put(c.second), static_cast<std::uint32_t>(c.offset),
                                                     cells, cells + 2, cells + 4, cells + 6, cells + 8, cells + 10});
    // The word comes back unsigned and is read as signed before it is compared with the host's
    // code.
    EXPECT_EQ(static_cast<std::int32_t>(code), hostCode);
    EXPECT_EQ(guest.bytes(cells, 16), bytesOf(host));
  }
  // A null cell address: nothing written on either side.
  const std::vector<std::int16_t> matrix = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000};
  const std::uint32_t triple = put(std::vector<std::int16_t>{1, 2, 3}), cells = put(std::vector<std::int16_t>(6, 9));
  // Only the sixth cell address is null. The expected 6300 together with the unchanged cells means
  // that the check has to come before the first write to the five valid ones.
  EXPECT_EQ(call("_sbaCalcDens", {triple, triple + 2, triple + 4, 1, 0, 0, 1, put(matrix), put(matrix), 0, cells,
                                  cells + 2, cells + 4, cells + 6, cells + 8, 0}),
            6300u);
  EXPECT_EQ(guest.bytes(cells, 12), bytesOf(std::vector<std::int16_t>(6, 9)));
}

// A roll through every step of the balance, once in the host build and once
// in the emulated DLL: sampling, first pass, order statistics, second pass
// (and the order's aim), preference and SCP tables, compared step by step.
class SbaRollGuest : public SbaGuest {
 protected:
  static constexpr int kFrames = 4;

  // The work and exposure records persist between passes: the order statistics read work, and the
  // preference step reads exposure after the last pass.
  struct HostFrame {
    SamplingRun sampling = texturedFrame(108, 72);
    std::vector<std::int8_t> switches = uprightSwitches();
    SbaFrameStats work{};
    SbaExposureRecord exposure{};
  };
  // These are guest addresses, filled in by sample(). The records behind them stay in guest memory
  // from pass to pass, matching the host's.
  struct GuestFrame {
    std::uint32_t planes, minimum, switches, work, exposure;
  };

  // A failed assertion here makes googletest skip the test body, so the steps can rely on decoded
  // pcode and filled sector tables on both sides.
  void SetUp() override {
    const Words block = balancePcode(Words{20, 1, 4, 22, 1, 12, 38, 1, 900, 33, 1, 70});
    ASSERT_EQ(SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &hostPcode), 0);
    const std::uint32_t result = put(std::vector<std::uint32_t>{0});
    ASSERT_EQ(call("SbaDecodePcode", {put(block), static_cast<std::uint32_t>(2 * block.size()), result}), 0u);
    guestPcode = guest.word(result);
    // Three sectors are given. The rest of the 28 words are zero, as the end of the definition
    // requires.
    const std::int16_t definition[28] = {1, 60, 30, 20, 50, 120, 70, 0, 90, 30, 110, 40};
    ASSERT_EQ(Makesfs(definition, hostSectors.data()), 0);
    guestSectors = guest.reserve(4150);
    ASSERT_EQ(call("Makesfs", {guest.put(definition, sizeof definition), guestSectors}), 0u);
    guestParams = putRecord(prm);
  }
  // Runs even when SetUp stops early, in which case hostPcode may still be null.
  void TearDown() override { SbaFreePcode(hostPcode); }

  // Samples frame f on both sides; the guest's plane set is left in guest memory.
  void sample(int f) {
    HostFrame &h = host[f];
    // Shifts red by 300 for each frame and wraps it below 4096, so the frames differ: in frame 3 a
    // value of 3500 becomes 4400 - 4096 = 304. Frame 0 is unchanged.
    for (std::uint16_t &v : h.sampling.r) v = static_cast<std::uint16_t>((v + 300 * f) % 4096);
    // Only the last frame gets this switch, while the next one runs 0, 1, 2, 0 over the roll.
    h.switches[4] = f == 3 ? 1 : 0;
    h.switches[3] = static_cast<std::int8_t>(f % 3);
    const std::uint32_t image = put(std::vector<std::uint32_t>{0, put(h.sampling.r), put(h.sampling.g), put(h.sampling.b)});
    GuestFrame &g = guestFrames[f];
    // The planes go to the guest before run() fills the host's copy, so the guest has to compute
    // its own.
    g.planes = put(h.sampling.planes);
    const std::uint32_t stats = putRecord(h.sampling.stats), grid = putRecord(h.sampling.grid);
    // The same block serves as the target in the adjustment and as the reference argument.
    const std::uint32_t zeros = guest.put(h.sampling.target, 6);
    const std::uint32_t adjust = put(std::vector<std::uint32_t>{0, zeros, 0, 0});
    const std::uint32_t offsets = guest.put(h.sampling.offsets, 6), floor = guest.put(h.sampling.floor, 6);
    ASSERT_EQ(call("createAlgData", {image, put(std::vector<std::uint32_t>{g.planes}), 0, 0, stats, grid, adjust, zeros,
                                     offsets, 0, 0, floor}),
              0u);
    ASSERT_EQ(h.sampling.run(), 0);
    // Compares six runs of 864 values, 10368 bytes, before any balance step builds on them.
    ASSERT_EQ(guest.bytes(g.planes, 6 * 864 * 2), bytesOf(h.sampling.planes.data(), 6 * 864));
    // The minimum is taken from the host's stats, so this line has to follow run(). Both sides
    // then balance with the same minimum.
    g.minimum = guest.put(h.sampling.stats.minimum, 6);
    g.switches = put(h.switches);
    g.work = putRecord(h.work);
    g.exposure = putRecord(h.exposure);
  }

  // Runs one pass on both sides over the records kept for the frame, so the result depends on the
  // passes before it. With withFos set, orderStatistics() must have run first, because guestFos is
  // zero until then.
  void balance(int f, std::int32_t mode, bool withFos) {
    HostFrame &h = host[f];
    GuestFrame &g = guestFrames[f];
    const std::int32_t hostCode =
        Sba(h.sampling.planes.data(), h.sampling.stats.minimum, h.switches.data(), mode, 0, &prm, hostPcode,
            hostSectors.data(), 0, 0, withFos ? &hostFos : nullptr, &h.work, &h.exposure);
    const auto code = static_cast<std::int32_t>(
        call("Sba", {g.planes, g.minimum, g.switches, static_cast<std::uint32_t>(mode), 0, guestParams, guestPcode,
                     guestSectors, 0, 0, withFos ? guestFos : 0, g.work, g.exposure}));
    // Agreement is not enough here: the host must also succeed, or two equal refusals would pass.
    EXPECT_EQ(hostCode, 0) << "frame " << f << " mode " << mode;
    EXPECT_EQ(code, hostCode) << "frame " << f << " mode " << mode;
    EXPECT_EQ(guest.bytes(g.work, sizeof h.work), bytesOf(&h.work, 1)) << "frame " << f << " mode " << mode;
    EXPECT_EQ(guest.bytes(g.exposure, sizeof h.exposure), bytesOf(&h.exposure, 1)) << "frame " << f << " mode " << mode;
  }

  void orderStatistics() {
    // The vectors hold pointers into the fixture's frames on the host side and guest addresses on
    // the other, in the same frame order.
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> switches;
    std::vector<const SbaFrameStats *> work;
    std::vector<std::uint32_t> gp, gs, gw;
    for (int f = 0; f < kFrames; ++f) {
      planes.push_back(host[f].sampling.planes.data()), switches.push_back(host[f].switches.data());
      work.push_back(&host[f].work);
      gp.push_back(guestFrames[f].planes), gs.push_back(guestFrames[f].switches), gw.push_back(guestFrames[f].work);
    }
    // Only the first three of the 19 entries are set, the others are zero. The guest copy takes
    // all 38 bytes.
    std::int16_t aim[19] = {prm.fpo[0], prm.fpo[1], prm.fpo[2]};
    const std::int32_t hostCode = SbaCalcFosResults(kFrames, 0, aim, hostPcode, 0, 0, planes.data(), switches.data(),
                                                    work.data(), &hostFos);
    // Kept in the fixture because the second pass and the preference step hand this same guest
    // record on.
    guestFos = putRecord(SbaFOSResults{});
    const auto code = static_cast<std::int32_t>(call(
        "SbaCalcFosResults", {kFrames, 0, guest.put(aim, sizeof aim), guestPcode, 0, 0, put(gp), put(gs), put(gw), guestFos}));
    EXPECT_EQ(hostCode, 0);
    // Without any fitted pixels the two sides could agree on an empty result and the comparison
    // would say little.
    EXPECT_GT(hostFos.numPixels, 0) << "the roll has a grey line to fit";
    EXPECT_EQ(code, hostCode);
    EXPECT_EQ(guest.bytes(guestFos, sizeof hostFos), bytesOf(&hostFos, 1));
  }

  SbaFOSParams prm = aimParams(-60, -40, -80);
  SbaPcode *hostPcode = nullptr;
  std::uint32_t guestPcode = 0, guestSectors = 0, guestParams = 0, guestFos = 0;
  // Parentheses are needed to ask for 4150 elements, as braces would be read as a list with one
  // value.
  std::vector<std::uint8_t> hostSectors = std::vector<std::uint8_t>(4150);
  SbaFOSResults hostFos{};
  HostFrame host[kFrames];
  GuestFrame guestFrames[kFrames] = {};
};

TEST_F(SbaRollGuest, EveryStepMatchesTheHostBuild) {
  // The first pass must be finished for all frames before the order statistics, which read every
  // frame's work record.
  for (int f = 0; f < kFrames; ++f) {
    sample(f);
    balance(f, 1, false);
  }
  orderStatistics();
  // The second pass hands in the order statistics. Frame 2 takes mode 3 so that both modes are
  // covered on one roll.
  for (int f = 0; f < kFrames; ++f) balance(f, f == 2 ? 3 : 2, true);
  // Runs frame 0 once more without order statistics, so its exposure record below is the one left
  // by mode 0.
  balance(0, 0, false);

  SbaPrefsRecord prefs{};
  for (int c = 0; c < 3; ++c) prefs.fpo[c] = prm.fpo[c], prefs.neu[c] = 950, prefs.neo[c] = 1050;
  prefs.cmm = 1000, prefs.lowerLimit = -400, prefs.upperLimit = 400, prefs.balancePoint = -100;
  for (int f = 0; f < kFrames; ++f) {
    SbaPreferenceRecord record{};
    const std::int32_t hostCode = Preference(&host[f].exposure, &hostFos, &record, &prefs, 0);
    const std::uint32_t guestRecord = putRecord(SbaPreferenceRecord{});
    EXPECT_EQ(static_cast<std::int32_t>(
                  call("Preference", {guestFrames[f].exposure, guestFos, guestRecord, putRecord(prefs), 0})),
              hostCode);
    EXPECT_EQ(guest.bytes(guestRecord, sizeof record), bytesOf(&record, 1)) << "frame " << f;
  }
}

// A strip of four frames, two of a pale blue subject beside two grey ones,
// whose roll pass picks the greys by their heights above the film minimum.
TEST_F(SbaGuest, AShortRollsFilmGreysMatchTheHostBuild) {
  // Other tags than in the roll test above: tag 36 is set to 0 and tag 39 to 8.
  const Words block = balancePcode(Words{36, 1, 0, 39, 1, 8});
  SbaPcode *hostPcode = nullptr;
  ASSERT_EQ(SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &hostPcode), 0);
  const std::uint32_t decoded = put(std::vector<std::uint32_t>{0});
  ASSERT_EQ(call("SbaDecodePcode", {put(block), static_cast<std::uint32_t>(2 * block.size()), decoded}), 0u);
  const std::vector<FosFrame> frames = {leaningFrame(-600, 600), leaningFrame(600, 600), leaningFrame(-600, 600, 60),
                                        leaningFrame(600, 600, 60)};
  std::vector<const std::int16_t *> planes;
  std::vector<const std::int8_t *> switches;
  std::vector<const SbaFrameStats *> work;
  std::vector<std::uint32_t> gp, gs, gw;
  // The loop variable has to be a reference, since the addresses of its members are stored and
  // used after the loop. The frames vector must not change until the host call is done.
  for (const FosFrame &f : frames) {
    planes.push_back(f.planes.data()), switches.push_back(f.switches.data()), work.push_back(&f.work);
    gp.push_back(put(f.planes)), gs.push_back(put(f.switches)), gw.push_back(putRecord(f.work));
  }
  const std::int16_t aim[19] = {1800, 1800, 1800};
  SbaFOSResults host{};
  const std::int32_t hostCode =
      SbaCalcFosResults(4, 0, aim, hostPcode, 0, 0, planes.data(), switches.data(), work.data(), &host);
  const std::uint32_t guestFos = putRecord(SbaFOSResults{});
  const auto code = static_cast<std::int32_t>(call("SbaCalcFosResults", {4, 0, guest.put(aim, sizeof aim),
                                                                         guest.word(decoded), 0, 0, put(gp), put(gs),
                                                                         put(gw), guestFos}));
  SbaFreePcode(hostPcode);
  EXPECT_EQ(hostCode, 0);
  // Two of the four frames count with 600 cells each, so 1200 is expected. A larger number would
  // mean that the blue frames were taken in.
  EXPECT_EQ(host.numPixels, 2 * 600) << "the greys' cells alone, as their ratios choose them";
  EXPECT_EQ(host.ofpoMethod, kSbaPointFromRollGreys);
  EXPECT_EQ(code, hostCode);
  EXPECT_EQ(guest.bytes(guestFos, sizeof host), bytesOf(&host, 1));
}

// The setup reader opens its file through the C runtime: this session
// grants it a host folder as drive C:, read-only, as the stage that runs
// the reader grants its data folder.
class SetupFileSession {
 public:
  explicit SetupFileSession(const std::filesystem::path &folder)
      : session_(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "setup",
                                          {{}, {}, korvel::GuestFolders({{'C', folder, false}})})) {}

  korvel::EmuSession &session() { return *session_; }
  // Looks the export up by name on each call, then passes the words on as the arguments.
  std::uint32_t call(const char *entry, std::initializer_list<std::uint32_t> words) {
    return korvel::emu_call(*session_, korvel::emu_export_address(*session_, entry), words);
  }
  // Copies the bytes into a new block on the guest heap and returns its address. Nothing in this
  // class frees the block.
  std::uint32_t put(const void *bytes, std::size_t n) {
    const auto *b = static_cast<const std::uint8_t *>(bytes);
    return korvel::emu_heap_alloc(*session_, static_cast<std::uint32_t>(n), std::vector<std::uint8_t>(b, b + n));
  }
  Bytes bytes(std::uint32_t address, std::size_t n) { return korvel::emu_read_bytes(*session_, address, n); }

 private:
  // The session is owned here, so guest addresses are valid only as long as this object lives.
  std::unique_ptr<korvel::EmuSession> session_;
};

// The same setup texts read by the host build from a file and by the DLL
// through the runtime's files: the same codes, the same records and tables.
TEST(SbaSetupGuest, SetupFilesMatchTheHostBuild) {
  // 24 values, six sectors of four words with the last three all zero.
  const std::string sectors = "sfs = 1 60 30 20 50 120 70 0 90 30 110 40 0 0 0 0 0 0 0 0 0 0 0 0\n";
  struct Text {
    std::string text;
    std::int32_t code;
  } texts[] = {
      {"fpo = 1800 1790 1780\nfpa = 5 -5 0\nneu = 900 1000 1100\nneo = 800 800 800\ndmd = 1 2 3\npcls = -4\n"
      "pcwf = 50\nix_pcwf = 60\nnonflashadj = 3\nfmt = 1\nCMM = 950 # colour\nfog = 900\nfxr = 50\n"
      "blk = -900\nbxr = 51\nll1 = 10\nll2 = 20\nmff = 3\norderfpohighsatlimit = 12\nneutralbutton = 2\n"
      "neutralbalancepoint = -7\nneutralunderconstraint = -1500.25\nneutraloverconstraint = 1.5e3\r\n" + sectors,
       0},
      {"fpo = 1 2\n" + sectors, 6303},
      {"sfs = 1 60 30 20 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", 8},
  };
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("sba-setup-guest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  const std::filesystem::path hostFile = folder / "TCDFS" / "tcdfs.su";
  std::filesystem::create_directories(hostFile.parent_path());
  for (const auto &[text, code] : texts) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before either
    // reader opens it. Binary mode keeps the line ends as written.
    std::ofstream(hostFile, std::ios::binary) << text;
    SbaFOSParams order;
    SbaPrefsRecord prefs;
    // The guest records get the same 0x5A fill, so fields that the reader leaves alone, and any
    // padding, still compare equal.
    std::memset(&order, 0x5A, sizeof order);
    std::memset(&prefs, 0x5A, sizeof prefs);
    std::int16_t target[3] = {};
    // The 7 and 8 are there to be cleared: after success the guest's words are expected to be zero
    // apart from the target address.
    SbaAdjust adjust{7, target, 8, nullptr};
    std::uint8_t *table = nullptr;
    const std::int32_t hostCode = SbuReadSetupFile(hostFile.c_str(), &order, &prefs, &adjust, &table);
    EXPECT_EQ(hostCode, code);

    SetupFileSession guest(folder);
    const std::string name = "C:/TCDFS/tcdfs.su";
    // The extra byte copies the terminating zero.
    const std::uint32_t path = guest.put(name.c_str(), name.size() + 1);
    // This one block fills both records, so neither may be larger than 72 bytes.
    const Bytes filled(72, 0x5A);
    const std::uint32_t guestOrder = guest.put(filled.data(), sizeof order);
    const std::uint32_t guestPrefs = guest.put(filled.data(), sizeof prefs);
    const std::vector<std::uint32_t> adjustWords = {7, 0x1030bf78, 8, 0x1234};
    const std::uint32_t guestAdjust = guest.put(adjustWords.data(), 16);
    const std::uint32_t cell = guest.put(filled.data(), 4);
    const std::uint32_t guestCode = guest.call("SbuReadSetupFile", {path, guestOrder, guestPrefs, guestAdjust, cell});
    EXPECT_EQ(static_cast<std::int32_t>(guestCode), hostCode);
    EXPECT_EQ(guest.bytes(guestOrder, sizeof order), bytesOf(&order, 1));
    Bytes guestPrefsBytes = guest.bytes(guestPrefs, sizeof prefs);
    if (hostCode == 0) {
      ASSERT_NE(table, nullptr);
      const std::uint32_t guestTable = korvel::emu_read_u32(guest.session(), cell);
      // The record holds each build's own table address.
      EXPECT_EQ(bytesOf(&guestTable, 1), Bytes(guestPrefsBytes.begin() + 44, guestPrefsBytes.begin() + 48));
      // Once the guest's address has been checked against the cell, bytes 44 to 47 take the host's
      // value, so the whole record can be compared below.
      std::memcpy(guestPrefsBytes.data() + 44, &prefs.sectorTable, 4);
      EXPECT_EQ(guest.bytes(guestTable, 4150), Bytes(table, table + 4150));
      EXPECT_EQ(guest.bytes(guestAdjust, 16), bytesOf(std::vector<std::uint32_t>{0, 0x1030bf78, 0, 0}));
      // After success the table belongs to the caller, who releases it with free.
      std::free(table);
    } else {
      // After a failure the cell and the adjustment must be untouched, while the order and
      // preference records are still compared, including whatever was read before the error.
      EXPECT_EQ(guest.bytes(cell, 4), Bytes(4, 0x5A));
      EXPECT_EQ(guest.bytes(guestAdjust, 16), bytesOf(adjustWords));
    }
    EXPECT_EQ(guestPrefsBytes, bytesOf(&prefs, 1));
  }

  // A file that does not open.
  SetupFileSession guest(folder);
  // Eleven bytes are the ten characters of the path and its terminating zero.
  const std::uint32_t path = guest.put("C:/none.su", 11);
  const Bytes blank(72, 0);
  const std::uint32_t order = guest.put(blank.data(), 38), prefs = guest.put(blank.data(), 72);
  const std::uint32_t adjust = guest.put(blank.data(), 16), cell = guest.put(blank.data(), 4);
  EXPECT_EQ(guest.call("SbuReadSetupFile", {path, order, prefs, adjust, cell}), 6302u);
  // Removed last, because the session above still has the folder as its drive C:.
  std::filesystem::remove_all(folder);
}

}  // namespace sba_guest_test
