// A 36-frame roll through the balance (sampling, first pass, order
// statistics, second pass, preference, and with SCP tables or without), and
// its single routines, in the host build beside the emulated DLL; run by
// hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "ImaGuestSession.h"
#include "SbaFrameFixture.h"
#include "SbaSamplingFixture.h"

namespace sba_guest_benchmark {

using ima_guest_testing::ImaGuestSession;
using namespace sba_testing;

// Times the same synthetic roll in two builds: HostRoll calls the routines directly, and GuestRoll
// calls them by name in an emulated session with guest addresses as arguments. Both take the steps
// in one order: decode the pcode, build the sector table, sample each frame and give it a first
// pass, compute the roll's statistics, then run the second pass and the preference per frame. The
// statistics need the records of all first passes, and the second pass needs the statistics. The
// benchmarks at the end time whole rolls or one second pass.
constexpr int kFrames = 36;
constexpr std::int32_t kWidth = 216, kHeight = 144;

// Makes a repeatable pattern with values from 0 to 3999. For frame 0 and seed 1, pixel 216 is the
// first of row 1: 216 × 32 + 1 = 6913, which leaves 2913.
std::vector<std::uint16_t> channel(int frame, int seed) {
  std::vector<std::uint16_t> v(kWidth * kHeight);
  for (std::int32_t i = 0; i < kWidth * kHeight; ++i)
    v[i] = static_cast<std::uint16_t>((i * (31 + seed) + frame * 97 + (i / kWidth) * seed) % 4000);
  return v;
}

// Tag 22 sets setting 9, so 12 takes the place of the default 30 there.
const Words kPcode = balancePcode(Words{20, 1, 4, 22, 1, 12});
// Twelve values are given; the other sixteen are zero.
const std::int16_t kDefinition[28] = {1, 60, 30, 20, 50, 120, 70, 0, 90, 30, 110, 40};

// The whole roll in the host build.
struct HostRoll {
  std::vector<SamplingRun> frames;
  std::vector<std::vector<std::int8_t>> switches;
  // The first pass writes these records, and the roll statistics and the second pass read them.
  // They live as long as the roll, so a single second pass can be timed after one run.
  std::vector<SbaFrameStats> work = std::vector<SbaFrameStats>(kFrames);
  std::vector<SbaExposureRecord> exposures = std::vector<SbaExposureRecord>(kFrames);
  SbaFOSParams prm = aimParams(-60, -40, -80);
  std::vector<std::uint8_t> sectors = std::vector<std::uint8_t>(4150);

  HostRoll() {
    for (int f = 0; f < kFrames; ++f) {
      SamplingRun frame(kWidth, kHeight);
      // A different seed per channel keeps the three channels from being equal, so the frames are
      // not grey.
      frame.r = channel(f, 1), frame.g = channel(f, 2), frame.b = channel(f, 3);
      frames.push_back(frame);
      switches.push_back(uprightSwitches());
    }
  }

  // Decoding the pcode and building the sector table happen inside the run, so they count towards
  // the measured time.
  void run(bool scp) {
    SbaPcode *pcode = nullptr;
    SbaDecodePcode(kPcode.data(), static_cast<std::int32_t>(2 * kPcode.size()), &pcode);
    Makesfs(kDefinition, sectors.data());
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> ix;
    std::vector<const SbaFrameStats *> ws;
    for (int f = 0; f < kFrames; ++f) {
      frames[f].run();
      // The first pass gets null for both the roll statistics and the exposure record: the
      // statistics do not exist yet, and the record is filled by the second pass.
      Sba(frames[f].planes.data(), frames[f].stats.minimum, switches[f].data(), 1, 0, &prm, pcode, sectors.data(), 0,
          0, nullptr, &work[f], nullptr);
      // The pointers stay valid through the run because the frames, switches and records are not
      // resized after construction.
      planes.push_back(frames[f].planes.data()), ix.push_back(switches[f].data()), ws.push_back(&work[f]);
    }
    // Only the first three of the 19 words carry the aim; the rest are zero.
    std::int16_t aim[19] = {prm.fpo[0], prm.fpo[1], prm.fpo[2]};
    SbaFOSResults fos{};
    SbaCalcFosResults(kFrames, 0, aim, pcode, 0, 0, planes.data(), ix.data(), ws.data(), &fos);
    SbaPrefsRecord prefs{};
    for (int c = 0; c < 3; ++c) prefs.fpo[c] = prm.fpo[c], prefs.neu[c] = prefs.neo[c] = 1000;
    prefs.cmm = 1000, prefs.lowerLimit = -400, prefs.upperLimit = 400;
    for (int f = 0; f < kFrames; ++f) {
      Sba(frames[f].planes.data(), frames[f].stats.minimum, switches[f].data(), 2, 0, &prm, pcode, sectors.data(), 0,
          0, &fos, &work[f], &exposures[f]);
      SbaPreferenceRecord record{};
      Preference(&exposures[f], &fos, &record, &prefs, 0);
      // Using a result keeps the compiler from dropping the work that led to it.
      benchmark::DoNotOptimize(record.shifts[0]);
    }
    if (scp) {
      // One block holds three tables of 4096 entries, starting at 0, 4096 and 8192.
      std::vector<std::int16_t> tables(3 * 4096);
      const SbaSCPSettings settings{1, 1, 0, 0.8, 0.2};
      double result[9];
      SbaBuildSCPLuts(4096, fos.gmSlope, fos.gmOffset, fos.illSlope, fos.illOffset, fos.fosDmin[0], fos.fosDmin[1],
                      fos.fosDmin[2], &settings, result, tables.data(), tables.data() + 4096, tables.data() + 8192);
      benchmark::DoNotOptimize(tables[100]);
    }
    SbaFreePcode(pcode);
  }
};

// The same roll in the emulated DLL, its inputs placed in guest memory once.
struct GuestRoll {
  ImaGuestSession guest;
  HostRoll inputs;
  // Guest addresses, one per frame under the same index as the host inputs.
  std::vector<std::uint32_t> images, planes, minima, switches, work, exposures;
  std::uint32_t params = 0, block = 0, definition = 0, sectors = 0, adjust = 0, zeros = 0, grid = 0;

  template <class T>
  std::uint32_t put(const std::vector<T> &v) {
    // Copies the vector's bytes as they are and returns their guest address, so an element type
    // must have the layout the guest code expects.
    return guest.put(v.data(), v.size() * sizeof(T));
  }

  // What is placed here lies below the mark that run takes, and so outlives the rewinding at the
  // end of each run.
  GuestRoll() {
    for (int f = 0; f < kFrames; ++f) {
      const SamplingRun &frame = inputs.frames[f];
      // The image is described by four words: a zero, then the addresses of the three channels.
      images.push_back(put(std::vector<std::uint32_t>{0, put(frame.r), put(frame.g), put(frame.b)}));
      // Six planes of 864 cells, two bytes each: 10368 bytes.
      planes.push_back(guest.reserve(6 * 864 * 2));
      minima.push_back(guest.reserve(112));
      switches.push_back(put(inputs.switches[f]));
      work.push_back(guest.reserve(sizeof(SbaFrameStats)));
      exposures.push_back(guest.reserve(sizeof(SbaExposureRecord)));
    }
    params = guest.put(&inputs.prm, sizeof inputs.prm);
    block = put(kPcode);
    definition = guest.put(kDefinition, sizeof kDefinition);
    sectors = guest.reserve(4150);
    zeros = guest.reserve(16);
    adjust = put(std::vector<std::uint32_t>{0, zeros, 0, 0});
    grid = guest.reserve(44);
  }

  std::uint32_t call(const char *entry, std::initializer_list<std::uint32_t> words) { return guest.call(entry, words); }

  void run(bool scp) {
    // Has to be taken before the first reservation of the run, as everything above it is given up
    // at the end.
    const std::uint32_t mark = guest.session().heap_top;
    const std::uint32_t result = guest.reserve(4);
    call("SbaDecodePcode", {block, static_cast<std::uint32_t>(2 * kPcode.size()), result});
    const std::uint32_t pcode = guest.word(result);
    call("Makesfs", {definition, sectors});
    for (int f = 0; f < kFrames; ++f) {
      const SbaSampleGrid centred = inputs.frames[f].grid;
      const auto *bytes = reinterpret_cast<const std::uint8_t *>(&centred);
      // All frames share one grid buffer in the guest, so it is rewritten before each sampling
      // call. The copied struct must fit the 44 bytes reserved for it.
      korvel::emu_write_bytes(guest.session(), grid, std::vector<std::uint8_t>(bytes, bytes + sizeof centred));
      // The sampling call takes the address of a word that holds the plane address, hence this
      // extra one-word block.
      const std::uint32_t base = put(std::vector<std::uint32_t>{planes[f]});
      call("createAlgData", {images[f], base, 0, 0, minima[f], grid, adjust, zeros, zeros + 8, 0, 0, zeros});
      call("Sba", {planes[f], minima[f], switches[f], 1, 0, params, pcode, sectors, 0, 0, 0, work[f], 0});
    }
    std::int16_t aim[19] = {inputs.prm.fpo[0], inputs.prm.fpo[1], inputs.prm.fpo[2]};
    const std::uint32_t fos = guest.reserve(64);
    // Putting the address vectors into guest memory yields the arrays of pointers that the host
    // call gets from data().
    call("SbaCalcFosResults",
         {kFrames, 0, guest.put(aim, sizeof aim), pcode, 0, 0, put(planes), put(switches), put(work), fos});
    SbaPrefsRecord prefs{};
    for (int c = 0; c < 3; ++c) prefs.fpo[c] = inputs.prm.fpo[c], prefs.neu[c] = prefs.neo[c] = 1000;
    prefs.cmm = 1000, prefs.lowerLimit = -400, prefs.upperLimit = 400;
    const std::uint32_t prefsAt = guest.put(&prefs, sizeof prefs), record = guest.reserve(398);
    for (int f = 0; f < kFrames; ++f) {
      call("Sba", {planes[f], minima[f], switches[f], 2, 0, params, pcode, sectors, 0, 0, fos, work[f], exposures[f]});
      call("Preference", {exposures[f], fos, record, prefsAt, 0});
    }
    if (scp) {
      const SbaSCPSettings settings{1, 1, 0, 0.8, 0.2};
      const std::uint32_t tables = guest.reserve(3 * 8192), out = guest.reserve(72);
      const std::vector<std::uint8_t> f = guest.bytes(fos, 36);
      // Joins two bytes, low one first, and extends the sign to a full argument word: the bytes 2D
      // FC give FC2D, which is -979, passed as FFFFFC2D. Index 12 reads bytes 24 and 25, within
      // the 36 fetched.
      auto s16 = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::int16_t>(f[2 * i] | f[2 * i + 1] << 8)); };
      // Words 9 to 12 are the slopes and offsets and 6 to 8 the film minimum, in the order of the
      // host call. Table offsets count bytes here, so 4096 entries take 8192.
      call("SbaBuildSCPLuts", {4096, s16(9), s16(10), s16(11), s16(12), s16(6), s16(7), s16(8),
                               guest.put(&settings, sizeof settings), out, tables, tables + 8192, tables + 16384});
    }
    // Gives back what this run reserved, including the space for its statistics and tables;
    // otherwise guest memory would fill up over the iterations.
    guest.session().heap_top = mark;
  }
};

void RollHost(benchmark::State &state) {
  // Built before the timed loop, so making the pixel patterns is not measured.
  HostRoll roll;
  for (auto _ : state) roll.run(state.range(0) != 0);
  // Counts frames, so the reported rate is frames per second, not rolls.
  state.SetItemsProcessed(state.iterations() * kFrames);
}
// The argument picks the run without the SCP tables (0) or with them (1).
BENCHMARK(RollHost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void RollEmulated(benchmark::State &state) {
  GuestRoll roll;
  for (auto _ : state) roll.run(state.range(0) != 0);
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(RollEmulated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame's second pass, the routine that runs the frame statistics and
// the pcode programs.
void BalanceHost(benchmark::State &state) {
  HostRoll roll;
  // One full run first, since the second pass reads the planes, minimum, sector table and work
  // record that earlier steps fill.
  roll.run(false);
  SbaPcode *pcode = nullptr;
  SbaDecodePcode(kPcode.data(), static_cast<std::int32_t>(2 * kPcode.size()), &pcode);
  SbaFOSResults fos{};
  for (auto _ : state)
    benchmark::DoNotOptimize(Sba(roll.frames[0].planes.data(), roll.frames[0].stats.minimum, roll.switches[0].data(), 2,
                                 0, &roll.prm, pcode, roll.sectors.data(), 0, 0, &fos, &roll.work[0],
                                 &roll.exposures[0]));
  SbaFreePcode(pcode);
}
BENCHMARK(BalanceHost);

void BalanceEmulated(benchmark::State &state) {
  GuestRoll roll;
  // Leaves the planes, minima and work records filled. The pcode and statistics of that run lie
  // above its mark, so both are set up anew below.
  roll.run(false);
  const std::uint32_t result = roll.guest.reserve(4);
  roll.call("SbaDecodePcode", {roll.block, static_cast<std::uint32_t>(2 * kPcode.size()), result});
  const std::uint32_t pcode = roll.guest.word(result), fos = roll.guest.reserve(64);
  for (auto _ : state) {
    // Taken after the pcode and statistics are in place, so the rewinding in each iteration keeps
    // them and drops just what the call added.
    const std::uint32_t mark = roll.guest.session().heap_top;
    benchmark::DoNotOptimize(roll.call("Sba", {roll.planes[0], roll.minima[0], roll.switches[0], 2, 0, roll.params,
                                               pcode, roll.sectors, 0, 0, fos, roll.work[0], roll.exposures[0]}));
    roll.guest.session().heap_top = mark;
  }
}
BENCHMARK(BalanceEmulated);

}  // namespace sba_guest_benchmark

BENCHMARK_MAIN();
