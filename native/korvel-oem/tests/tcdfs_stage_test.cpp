/*
 * Checks the emulated TCDFS library, driven through the stage functions, against a host build of
 * the same routines. The comparison tests feed the same synthetic frames to a guest session and to
 * TcdfsHostTwin, then require guest memory, balance triples and tables to be exactly equal. The
 * flow tests replay on the twin the steps oem_tcdfs_balance takes by itself: tables from a sample
 * of the roll, frames and film base mapped through them, then statistics and balance. Both sides
 * carry roll state, so the twin is reset before each roll. Further tests cover the pixel planes,
 * imports, film base and failure texts.
 */
#include "tcdfs_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "failure_text.h"
#include "oem_paths.h"
#include "tcdfs_film_base.h"
#include "tcdfs_frames.h"
#include "tcdfs_host_twin.h"
#include "temp_dir.h"

namespace korvel {
namespace tcdfs_stage_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;


// Copies the object representation, padding included, so T has to be trivially copyable. The
// vector is as long as the type, so comparing it with a guest block of fixed length also pins the
// size of the host structure.
template <typename T>
Bytes bytes_of(const T &value) {
  Bytes bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Binary mode keeps the bytes as they are on disk, which the pcode needs. A file that can't be
// opened gives an empty string, not an error.
std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A resource folder laid out as the engine finds it: the authored setup file
// in the data folder, the authored pcode where the data folder reaches it.
const fs::path &data_dir() {
  // Both statics are set up once, on the first call. The folder has to come before the path, whose
  // initialiser writes into it, and being static it stays on disk for the later tests.
  static const testing::TempDir resources;
  static const fs::path data = [] {
    const fs::path authored = fs::path(KORVEL_SHIPPED_RESOURCES) / "oem";
    resources.write("oem/quorix24/TCDFS/tcdfs.su", file_text(authored / "quorix24" / "TCDFS" / "tcdfs.su"));
    resources.write("oem/orvane/sba/Pcode/pcode-dls_1.7", file_text(authored / "orvane/sba/Pcode/pcode-dls_1.7"));
    return oem_tcdfs_data_dir(resources.path());
  }();
  return data;
}
fs::path pcode_file() { return oem_tcdfs_data_path(data_dir(), "dls_1.7.pcode"); }

// Reads emulated memory through the session, so the address is a guest address and never a host
// pointer.
Bytes guest(TcdfsSetup &setup, std::uint32_t address, std::size_t n) {
  return emu_read_bytes(*setup.session, address, n);
}

TcdfsSetup shipped_setup() { return oem_tcdfs_read_setup(KORVEL_IMAU_QUORIX24_TEST_DLL, data_dir()); }

// Every 16-bit integer has an exact float value, so balances converted here can be compared with
// == and need no tolerance.
std::vector<std::array<float, 3>> as_balance(const std::vector<std::array<std::int16_t, 3>> &triples) {
  std::vector<std::array<float, 3>> balance;
  for (const auto &t : triples) balance.push_back({float(t[0]), float(t[1]), float(t[2])});
  return balance;
}

// Sends each film base value through its own channel's table, as the frames' samples are sent. The
// tables lie end to end, 4096 entries each: 1310 in channel 1 reads entry 4096 + 1310 = 5406. The
// value is taken as signed before the clamp, so a word with its top bit set reads entry 0, not
// 4095.
TcdfsDmin twin_mapped(TcdfsDmin dmin, const TcdfsLuts &luts) {
  const auto t = tcdfs_unpack_dmin(dmin);
  std::array<std::uint16_t, 3> out{};
  for (std::size_t k = 0; k < 3; ++k)
    out[k] = luts[k * 4096 + static_cast<std::size_t>(std::clamp<int>(static_cast<std::int16_t>(t[k]), 0, 4095))];
  return tcdfs_pack_dmin(out);
}

// ---- the pixel planes ----

TEST(TcdfsPlanes, LandscapeFramesAreTurnedPortraitOnesCopied) {
  // Only a frame wider than it is high is turned; a square one is copied as it stands.
  struct Case {
    std::size_t rows, columns;
    bool turned;
  } cases[] = {{250, 375, true}, {375, 250, false}, {40, 40, false}};
  for (const Case &c : cases) {
    // The fourth channel must not reach the planes: the expected size below is three planes of two
    // bytes a sample.
    TcdfsFrame frame(c.rows, c.columns, 4);
    // The narrowing wraps, so the samples run through the whole signed range, negatives included.
    // As 7 is odd, a value returns only after 65536 samples, and a misplaced sample is unlikely to
    // match by chance.
    for (std::size_t i = 0; i < frame.samples.size(); ++i) frame.samples[i] = static_cast<std::int16_t>(i * 7 - 30000);
    const Bytes planes = oem_tcdfs_planes(frame.view());
    const std::size_t n = c.rows * c.columns;
    ASSERT_EQ(planes.size(), 6 * n);
    const std::size_t per_line = std::min(c.rows, c.columns), lines = std::max(c.rows, c.columns);
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t line = 0; line < lines; line += 17)
        for (std::size_t s = 0; s < per_line; s += 13) {
          const std::size_t y = c.turned ? s : line, x = c.turned ? c.columns - 1 - line : s;
          std::uint16_t got;
          std::memcpy(&got, planes.data() + 2 * (k * n + line * per_line + s), 2);
          ASSERT_EQ(got, static_cast<std::uint16_t>(frame.view().at(y, x, k))) << c.rows << "x" << c.columns;
        }
  }
  // The first line of a turned frame's plane 0 is its last column, top to
  // bottom.
  TcdfsFrame frame(250, 375, 3);
  // Column 374 is the last of 375, and the factor 3 steps over the interleaved channels: row 0
  // sets sample 1122, row 1 sample 2247.
  for (std::size_t y = 0; y < 250; ++y) frame.samples[(y * 375 + 374) * 3] = static_cast<std::int16_t>(y + 1);
  const Bytes planes = oem_tcdfs_planes(frame.view());
  // Puts each sample together from its low byte and then its high byte, which fixes the planes as
  // little-endian whatever the host does.
  for (std::size_t y = 0; y < 250; ++y) EXPECT_EQ(planes[2 * y] | planes[2 * y + 1] << 8, static_cast<int>(y + 1));
}

// Two channels are too few, while the four-channel frames above are accepted, so the check is for
// a minimum rather than an exact count.
TEST(TcdfsPlanes, AFrameWithoutThreeChannelsIsRefused) {
  TcdfsFrame frame(40, 40, 2);
  EXPECT_EQ(testing::failure_text([&] { oem_tcdfs_planes(frame.view()); }), "TCDFS: a frame needs three channels");
}

// ---- the guest operations against the host build ----

TEST(TcdfsGuest, SetupFramesAndRollPassesMatchTheHostBuild) {
  TcdfsSetup setup = shipped_setup();
  TcdfsHostTwin twin(pcode_file(), data_dir() / "tcdfs.su");
  ASSERT_NE(setup.pcode, 0u);
  ASSERT_NE(setup.setup_word, 0u);
  // Both builds read the setup file alike (the preference record holds
  // each build's own table address at 44).
  EXPECT_EQ(guest(setup, setup.cells.order, 38), bytes_of(twin.order()));

  // The three values differ, so a mix-up of channels would show in the compared blocks.
  const TcdfsDmin dmin = tcdfs_pack_dmin({412, 530, 611});
  for (const bool lut_mode : {false, true}) {
    // Both sides drop the previous roll before the second mode. Without this, state left by the
    // first pass could enter the statistics of the next.
    oem_tcdfs_reset_roll(setup);
    twin.reset_roll();
    std::vector<TcdfsFrameData> data;
    std::vector<TcdfsHostTwin::Frame *> frames;
    // The roll mixes two landscape frames, a portrait one and a square one, so the turned and the
    // copied plane layouts both go through the analysis.
    const std::vector<TcdfsFrame> roll = {tcdfs_test_frame(40, 60, 3), tcdfs_test_frame(60, 40, 4),
                                          tcdfs_test_frame(48, 48, 5), tcdfs_test_frame(50, 72, 6)};
    for (const TcdfsFrame &frame : roll) {
      data.push_back(oem_tcdfs_analyze_frame(setup, frame.view(), dmin));
      // The twin hands out a reference and its address is kept for the roll pass, so a frame must
      // stay in place while later ones are analysed.
      frames.push_back(&twin.analyze(frame, dmin));
      const TcdfsHostTwin::Frame &f = *frames.back();
      const TcdfsFrameData &d = data.back();
      // These blocks are compared after each frame and before the roll pass, so a mismatch here
      // points to the analysis of that frame. The assertions end the test at once, since the roll
      // pass builds on this data.
      ASSERT_EQ(guest(setup, d.alg_data, 10368), bytes_of(f.alg));
      ASSERT_EQ(guest(setup, d.density, 12), Bytes(reinterpret_cast<const std::uint8_t *>(f.density.data()),
                                                    reinterpret_cast<const std::uint8_t *>(f.density.data()) + 12));
      ASSERT_EQ(guest(setup, d.work, 3968), bytes_of(f.work));
      ASSERT_EQ(guest(setup, d.result, 400), bytes_of(f.result));
    }
    const TcdfsRollPass emulated = oem_tcdfs_roll_pass(setup, data, lut_mode);
    const TcdfsRollPass host = twin.roll_pass(frames, lut_mode);
    EXPECT_EQ(guest(setup, setup.cells.roll_results, 36), bytes_of(twin.roll().results));
    EXPECT_EQ(emulated.triples, host.triples);
    EXPECT_EQ(emulated.luts, host.luts);
    // The two modes exclude each other: the table pass returns tables and no triples, the balance
    // pass one triple a frame and no tables.
    EXPECT_EQ(emulated.triples.size(), lut_mode ? 0u : roll.size());
    EXPECT_EQ(emulated.luts.has_value(), lut_mode);
  }
}

TEST(TcdfsGuest, GeometryWordsAreSamplesPerLineThenLines) {
  TcdfsSetup setup = shipped_setup();
  for (const auto &[rows, columns] : {std::pair<std::size_t, std::size_t>{250, 375}, {375, 250}}) {
    // The temporary frame lives until the end of this statement, long enough for its view to be
    // read by the call. The view must not be kept beyond it.
    oem_tcdfs_analyze_frame(setup, tcdfs_test_frame(rows, columns, 9).view(), 0);
    // Both orientations give 250 and then 375, because the landscape frame has been turned by the
    // time its geometry is written.
    EXPECT_EQ(emu_read_u32(*setup.session, setup.cells.geometry), 250u);
    EXPECT_EQ(emu_read_u32(*setup.session, setup.cells.geometry + 4), 375u);
  }
}

TEST(TcdfsGuest, ThePcodeBlockIsTheFileAndTwoZeroBytes) {
  TcdfsSetup setup = shipped_setup();
  const std::string text = file_text(pcode_file());
  const Bytes file(text.begin(), text.end());
  // The block is the session's first heap block of the file's bytes.
  const Bytes heap = emu_read_bytes(*setup.session, emu_layout::kHeapBase, 1 << 16);
  const auto found = std::search(heap.begin(), heap.end(), file.begin(), file.end());
  ASSERT_NE(found, heap.end());
  const auto end = static_cast<std::size_t>(found - heap.begin()) + file.size();
  EXPECT_EQ(heap[end], 0);
  EXPECT_EQ(heap[end + 1], 0);
  // The next block (the setup file's name) starts behind both bytes.
  const std::string name = kTcdfsSetupName;
  // The search starts at the end of the pcode, so a copy of the name further down the heap can't
  // be taken for the next block.
  const auto named = std::search(heap.begin() + static_cast<std::ptrdiff_t>(end), heap.end(), name.begin(), name.end());
  ASSERT_NE(named, heap.end());
  // If the allocation had left out the two zero bytes, the next block could begin inside them.
  EXPECT_GE(static_cast<std::size_t>(named - heap.begin()), end + 2);
}

// ---- the import census ----

// Calls every import stub of `library` once in a TCDFS session, with zero
// arguments; the names that the session leaves unanswered.
std::vector<std::string> unanswered_imports(const fs::path &library) {
  // Declared before the session, so the folder is removed only after the session has been
  // destroyed.
  testing::TempDir data;
  const std::unique_ptr<EmuSession> session = oem_tcdfs_session_open(library, data.path());
  std::vector<std::string> unanswered;
  for (const auto &[address, name] : emu_stub_table(*session)) {
    const std::string text = testing::failure_text([&] { emu_call(*session, address, {0, 0, 0, 0}); });
    // The whole text is matched, with the stub's own name. A call that fails for another reason,
    // such as its zero arguments, therefore counts as answered.
    if (text == "OEM TCDFS code called an unhandled import: " + name) unanswered.push_back(name);
  }
  return unanswered;
}

TEST(TcdfsImports, TheOlderBuildImportsOnlyWhatTheSessionAnswers) {
  EXPECT_EQ(unanswered_imports(KORVEL_IMAU_QUORIX24_TEST_DLL), std::vector<std::string>{});
  // The census does see a name outside both answer sets.
  EXPECT_EQ(unanswered_imports(KORVEL_TCDFS_TEST_GUEST_DLL), std::vector<std::string>{"fwrite"});
}

// ---- the roll flow ----

class TcdfsFlow : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so neither the guest setup nor the twin brings a roll
  // over from another one.
  TcdfsSetup setup = shipped_setup();
  TcdfsHostTwin twin{pcode_file(), data_dir() / "tcdfs.su"};
  const TcdfsDmin dmin = tcdfs_pack_dmin({1300, 1310, 1290});

  // The host twin's LUT pass over `sample`: the tables, and `dmin` mapped.
  TcdfsLuts twin_luts(std::span<const TcdfsFrame> sample, TcdfsDmin &d) {
    twin.reset_roll();
    std::vector<TcdfsHostTwin::Frame *> frames;
    for (const TcdfsFrame &frame : sample) frames.push_back(&twin.analyze(frame, d));
    TcdfsLuts luts = *twin.roll_pass(frames, true).luts;
    d = twin_mapped(d, luts);
    return luts;
  }
  // Balances one chunk by itself, because the reset clears what the chunk before it left. When
  // tables are in use, the caller passes frames and film base already mapped.
  std::vector<std::array<float, 3>> twin_roll(std::span<const TcdfsFrame> chunk, TcdfsDmin d) {
    twin.reset_roll();
    std::vector<TcdfsHostTwin::Frame *> frames;
    for (const TcdfsFrame &frame : chunk) frames.push_back(&twin.analyze(frame, d));
    return as_balance(twin.roll_pass(frames, false).triples);
  }
};

TEST_F(TcdfsFlow, AHundredFramesTakeTheirTablesFromFortyAndBalanceInChunksOfForty) {
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(100, 36, 54);
  const TcdfsBalance result = oem_tcdfs_balance(setup, frames, {}, dmin, true);

  TcdfsDmin d = dmin;
  // Only the first 40 of the 100 frames shape the tables, yet the tables are applied to the whole
  // roll below.
  const TcdfsLuts luts = twin_luts(std::span(frames).first(40), d);
  std::vector<TcdfsFrame> work = frames;
  oem_tcdfs_apply_luts(work, luts);
  std::vector<std::array<float, 3>> expected;
  // Start and count of each chunk: 40 + 40 + 20 = 100, the last one short. Each is balanced from
  // its own statistics, and the parts are joined in roll order.
  for (const auto &[start, count] : {std::pair<std::size_t, std::size_t>{0, 40}, {40, 40}, {80, 20}}) {
    const auto part = twin_roll(std::span(work).subspan(start, count), d);
    expected.insert(expected.end(), part.begin(), part.end());
  }
  ASSERT_TRUE(result.luts.has_value());
  // The roll's frames bend the tables, so mapping them is part of the check.
  TcdfsLuts identity(3 * kScpTableLength);
  // Three ramps end to end, in which each table gives back its index. Had the tables come out like
  // this, leaving out the mapping would go unnoticed.
  for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::uint16_t>(i % kScpTableLength);
  EXPECT_NE(luts, identity);
  EXPECT_EQ(*result.luts, luts);
  EXPECT_EQ(result.balance, expected);
  EXPECT_EQ(result.balance.size(), 100u);
}

TEST_F(TcdfsFlow, ReferenceFramesGiveTheRollAndEveryFrameIsBalancedAgainstIt) {
  const std::vector<TcdfsFrame> references = tcdfs_test_roll(100, 36, 54, 200);
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(3, 40, 60, 500);
  const TcdfsBalance result = oem_tcdfs_balance(setup, frames, references, dmin, true);

  TcdfsDmin d = dmin;
  // Of the 100 references just the first 40 count, for the tables here and for the roll statistics
  // further down.
  std::vector<TcdfsFrame> refs(references.begin(), references.begin() + 40);
  const TcdfsLuts luts = twin_luts(refs, d);
  std::vector<TcdfsFrame> work = frames;
  // References and frames go through the same tables, so the frames are measured on the scale the
  // statistics were taken on.
  oem_tcdfs_apply_luts(refs, luts);
  oem_tcdfs_apply_luts(work, luts);
  twin.reset_roll();
  std::vector<TcdfsHostTwin::Frame *> roll;
  for (const TcdfsFrame &frame : refs) roll.push_back(&twin.analyze(frame, d));
  // Only the references enter the statistics. The frames are analysed afterwards and balanced one
  // by one against them, so they have no influence on each other.
  twin.statistics(roll);
  std::vector<std::array<std::int16_t, 3>> expected;
  for (const TcdfsFrame &frame : work) expected.push_back(twin.frame_balance(twin.analyze(frame, d)));
  // The optional is compared with a plain value, so a result without tables fails here as well.
  EXPECT_EQ(result.luts, luts);
  EXPECT_EQ(result.balance, as_balance(expected));
  EXPECT_EQ(result.balance.size(), 3u);
}

TEST_F(TcdfsFlow, WithTheSwitchOffNoTablesAreBuiltAndNothingIsMapped) {
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(5, 36, 54, 40);
  const TcdfsBalance result = oem_tcdfs_balance(setup, frames, {}, dmin, false);
  EXPECT_FALSE(result.luts.has_value());
  // Five frames fit into one chunk, so a single twin roll over the unmapped frames with the film
  // base as given is the whole expectation.
  EXPECT_EQ(result.balance, twin_roll(frames, dmin));
  // The SCP routine's results cell stays as the setup left it.
  EXPECT_EQ(guest(setup, setup.cells.scp_result, 72), Bytes(72, 0));
  // Running the same setup with the switch on fills the cell, which shows that the zeros above
  // were read from the place the routine writes to.
  oem_tcdfs_balance(setup, frames, {}, dmin, true);
  EXPECT_NE(guest(setup, setup.cells.scp_result, 72), Bytes(72, 0));
}

// ---- the film base ----

TEST(TcdfsFilmBase, AGivenFilmBaseIsHeldToTwelveBits) {
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(2, 36, 54);
  // The given values are clamped, not refused: -5 becomes 0, 5000 becomes 4095 and 100 stays.
  EXPECT_EQ(tcdfs_unpack_dmin(oem_tcdfs_film_base(frames, std::array<std::int64_t, 3>{-5, 5000, 100})),
            (std::array<std::uint16_t, 3>{0, 4095, 100}));
}

TEST(TcdfsFilmBase, TheEstimateIsTheSampleBelowWhichLieHalfAPercent) {
  // Channel 0 counts down, channel 1 is a scrambled ramp, channel 2 dips
  // below zero: the oracle sorts every sample.
  const auto frame_of = [](std::size_t rows, std::size_t columns, int offset) {
    TcdfsFrame frame(rows, columns, 3);
    for (std::size_t i = 0; i < rows * columns; ++i) {
      // In the 250 × 375 frame this channel goes down to 30000 - 28999 = 1001. In the smaller
      // frames it stays above 4095, so the estimate there is held at the upper limit.
      frame.samples[3 * i] = static_cast<std::int16_t>(30000 - static_cast<int>(i % 29000) + offset);
      // 5003 is prime and doesn't divide 7919, so any 5003 samples in a row take each value from 0
      // to 5002 once, in scattered order.
      frame.samples[3 * i + 1] = static_cast<std::int16_t>((i * 7919) % 5003 + static_cast<std::size_t>(offset));
      // Runs from -60 to 36, with -60 often enough to fill the wanted rank in each case that has
      // frames, so the estimate must clamp to 0.
      frame.samples[3 * i + 2] = static_cast<std::int16_t>(static_cast<int>(i % 97) - 60);
    }
    return frame;
  };
  const auto oracle = [](const std::vector<TcdfsFrame> &frames) {
    std::array<std::uint16_t, 3> triple{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::vector<int> all;
      for (const TcdfsFrame &f : frames)
        for (std::size_t i = 0; i < f.rows * f.columns; ++i) all.push_back(f.samples[3 * i + k]);
      std::sort(all.begin(), all.end());
      // Integer division picks the rank: 93750 / 200 = 468, the entry with 468 samples sorted
      // ahead of it. An empty set has no entry 0 to read and gives 0.
      triple[k] = all.empty() ? 0 : static_cast<std::uint16_t>(std::clamp(all[all.size() / 200], 0, 4095));
    }
    return triple;
  };
  const struct {
    std::vector<TcdfsFrame> frames;
    std::size_t rank;
  } cases[] = {
      {{frame_of(250, 375, 0)}, 468},                    // N = 93750
      {{frame_of(10, 15, 3)}, 0},                        // fewer than 200 samples: the smallest
      {{frame_of(40, 60, 0), frame_of(60, 40, 500)}, 24},  // every frame of the set
      {{}, 0},
  };
  for (const auto &c : cases) {
    std::size_t n = 0;
    for (const TcdfsFrame &f : c.frames) n += f.rows * f.columns;
    // Ties the ranks written in the table to the frame sizes, for example (2400 + 2400) / 200 = 24
    // for the two-frame set.
    EXPECT_EQ(n / 200, c.rank);
    EXPECT_EQ(tcdfs_unpack_dmin(oem_tcdfs_film_base(c.frames, std::nullopt)), oracle(c.frames)) << n;
  }
}

// ---- the whole stage ----

TEST(TcdfsRun, TheCallersFramesStayAsTheyWere) {
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(3, 36, 54, 70);
  const std::vector<TcdfsFrame> references = tcdfs_test_roll(4, 36, 54, 90);
  const std::vector<TcdfsFrame> frames_before = frames, references_before = references;
  // The final 1 switches the tables on, so the run does map samples, and it must do so on copies
  // of its own.
  const TcdfsBalance result = oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, data_dir(), frames, references, {}, 1);
  EXPECT_EQ(result.balance.size(), 3u);
  EXPECT_TRUE(result.luts.has_value());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].samples, frames_before[i].samples);
  for (std::size_t i = 0; i < references.size(); ++i) EXPECT_EQ(references[i].samples, references_before[i].samples);
}

TEST(TcdfsRun, AFrameOffInExposureHasNearlyAllOfItTakenBack) {
  // One scene exposed one and two stops under and over (some 150 working
  // units a stop in every channel). The conversion keeps each frame where
  // this balance puts it, so a departure the balance leaves prints as it is:
  // eased after the first stop (some 0.9 of each taken here), frames two
  // stops off printed their 18 % grey .30 and .58 around normal frames at .42.
  const TcdfsFrame scene = tcdfs_test_frame(36, 54, 5);
  const int shifts[] = {-300, -150, 0, 150, 300};
  std::vector<TcdfsFrame> frames;
  for (const int shift : shifts) {
    TcdfsFrame frame = scene;
    // The sum is an int, so it can't overflow before the clamp. Samples pushed past 0 or 4095 are
    // clipped, and those lose part of the shift.
    for (std::int16_t &v : frame.samples) v = static_cast<std::int16_t>(std::clamp(v + shift, 0, 4095));
    frames.push_back(frame);
  }
  const TcdfsBalance run = oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, data_dir(), frames, {}, {}, 0);
  ASSERT_EQ(run.balance.size(), frames.size());
  const auto mean = [](const std::array<float, 3> &b) { return (b[0] + b[1] + b[2]) / 3.0f; };
  const float normal = mean(run.balance[2]);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The unshifted frame is the reference itself and would give 0 / 0.
    if (shifts[i] == 0) continue;
    // A frame raised by 150 should get a mean balance 150 lower than the normal one: 150 / 150 =
    // 1. The tolerance of 0.05 allows 7.5 units there and 15 at a shift of 300.
    const float taken = (normal - mean(run.balance[i])) / static_cast<float>(shifts[i]);
    EXPECT_NEAR(taken, 1.0f, 0.05f) << shifts[i];
  }
}

TEST(TcdfsRun, TheFilmBaseOfTheRollReplacesTheEstimate) {
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(4, 36, 54, 10);
  SbaRollOptions options;
  options.has_dmin = true;
  options.dmin = {-5, 5000, 100};
  const TcdfsBalance run = oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, data_dir(), frames, {}, options, 0);
  TcdfsSetup setup = shipped_setup();
  // The expected run gets the film base already clamped, so the options must pass through the same
  // limits as a film base given directly.
  EXPECT_EQ(run.balance, oem_tcdfs_balance(setup, frames, {}, tcdfs_pack_dmin({0, 4095, 100}), false).balance);
}

TEST(TcdfsRun, WithoutFramesTheSetupIsStillReadAndNothingComesBack) {
  const TcdfsBalance result = oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, data_dir(), {}, {}, {}, 1);
  EXPECT_TRUE(result.balance.empty());
  EXPECT_FALSE(result.luts.has_value());
  testing::TempDir resources;
  // The pcode is in place and only the setup file is absent, so the failure must come from reading
  // the setup, although there are no frames to balance.
  resources.write("oem/orvane/sba/Pcode/pcode-dls_1.7", file_text(pcode_file()));
  fs::create_directories(oem_tcdfs_data_dir(resources.path()));
  EXPECT_EQ(testing::failure_text([&] {
              oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, oem_tcdfs_data_dir(resources.path()), {}, {}, {}, 1);
            }),
            "SbuReadSetupFile failed, return code 0x189e");
}

TEST(TcdfsRun, MissingPiecesFailWithTheirTexts) {
  testing::TempDir resources;
  const fs::path data = oem_tcdfs_data_dir(resources.path());
  const std::vector<TcdfsFrame> frames = tcdfs_test_roll(1, 36, 54);
  const fs::path dll = resources / "none.dll";
  // The data folder is complete here, which leaves the library as the one missing piece.
  EXPECT_EQ(testing::failure_text([&] { oem_tcdfs_run(dll, data_dir(), frames, {}, {}, 1); }),
            dll.string() + ": No such file or directory");
  // This data folder lacks the setup file too. The text names the pcode, so the pcode is looked
  // for first.
  EXPECT_EQ(testing::failure_text([&] { oem_tcdfs_run(KORVEL_IMAU_QUORIX24_TEST_DLL, data, frames, {}, {}, 1); }),
            oem_tcdfs_data_path(data, "dls_1.7.pcode").string() + ": No such file or directory");
}

}  // namespace tcdfs_stage_test
}  // namespace korvel
