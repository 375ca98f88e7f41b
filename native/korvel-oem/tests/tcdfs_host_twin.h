// The TCDFS stage's guest calls made on the host build of the same routines,
// with host records in place of the older build's cells: every frame's
// blocks, the roll cells, the balance triples and the tables it gives are
// what the emulated older library must give byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "SbaEntries.h"
#include "SbaOlderCells.h"
#include "tcdfs_frame.h"
#include "tcdfs_roll_pass.h"

namespace korvel {

// Runs the host routines frame by frame and keeps their blocks for comparison. The calls depend on
// order: analyze() makes the first Sba pass for a frame, statistics() fills roll_.results from the
// analysed frames, and the second pass then works with those results. roll_pass() does the last
// two steps in that order, and reset_roll() clears the roll cells. The setup, the pcode and the
// roll cells are shared by the frames, so one twin serves one roll at a time.
class TcdfsHostTwin {
 public:
  // One analysed frame's blocks.
  struct Frame {
    // Three planes of 16-bit samples one after another, held as bytes.
    std::vector<std::uint8_t> planes;
    // 5184 is 6 x 864, where 864 is the 24 x 36 grid that analyze() sets.
    std::array<std::int16_t, 5184> alg{};
    std::array<std::int16_t, 8> density{};
    std::array<std::uint8_t, 24> record{};
    // Handed to both Sba passes and read by statistics() between them, so it has to stay with its
    // frame.
    SbaFrameStats work{};
    // Raw bytes that exposure() presents as an SbaExposureRecord; both passes and Preference are
    // given the same bytes.
    std::array<std::uint8_t, 400> result{};
  };

  // Decodes the pcode file and reads the setup file of `data_dir` as the
  // stage does; throws when either routine refuses.
  explicit TcdfsHostTwin(const std::filesystem::path &pcode_file, const std::filesystem::path &setup_file) {
    std::ifstream in(pcode_file, std::ios::binary);
    std::vector<char> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto length = static_cast<std::int32_t>(block.size());
    // The length is taken before two zero bytes are added, so the decoder is told the file's true
    // size while the buffer reaches two bytes further.
    block.resize(block.size() + 2, 0);
    if (SbaDecodePcode(block.data(), length, &pcode_) != 0) throw std::runtime_error("host decode refused");
    // The target is a pointer to the member, not a copy: writing dmin_ in analyze() changes what
    // adjust_ refers to.
    adjust_.target = dmin_;
    scp_.offsetOption = 2;
    scp_.visualWeighting = 1;
    scp_.strength = 1.0;
    scp_.limit = 0.199;
    if (SbuReadSetupFile(setup_file.c_str(), &order_, &prefs_, &adjust_, &table_) != 0)
      throw std::runtime_error("host setup refused");
  }
  ~TcdfsHostTwin() {
    SbaFreePcode(pcode_);
    std::free(table_);
  }
  // A copy would free pcode_ and table_ twice, and its adjust_.target would still point into the
  // source object. With copying deleted there is no implicit move either.
  TcdfsHostTwin(const TcdfsHostTwin &) = delete;
  TcdfsHostTwin &operator=(const TcdfsHostTwin &) = delete;

  // Clears the whole cell block, results included; the frames analysed so far stay in frames_.
  void reset_roll() { std::memset(&roll_, 0, sizeof roll_); }

  Frame &analyze(const TcdfsFrame &frame, TcdfsDmin dmin) {
    // Each frame has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    frames_.push_back(std::make_unique<Frame>());
    Frame &f = *frames_.back();
    f.planes = oem_tcdfs_planes(frame.view());
    static constexpr std::array<std::uint8_t, 20> kRecord = {0xFE, 0x04, 0xFE, 0xFF, 0xFF, 0xFE, 0x00,
                                                             0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE,
                                                             0xFE, 0x5F, 0x08, 0x1D, 0x0C, 0x1E};
    // Fills the first 20 of the 24 bytes; the last four stay zero.
    std::copy(kRecord.begin(), kRecord.end(), f.record.begin());
    // Six bytes per pixel, three planes of two bytes each, so this is the number of samples in one
    // plane.
    const std::size_t plane = f.planes.size() / 6;
    const auto *samples = reinterpret_cast<const std::uint16_t *>(f.planes.data());
    const SbaImage image{0, samples, samples + plane, samples + 2 * plane};
    // The shorter side goes first whichever way the frame lies: 400 rows by 600 columns and 600 by
    // 400 give the same grid.
    geometry_ = SbaSampleGrid{static_cast<std::int32_t>(std::min(frame.rows, frame.columns)),
                              static_cast<std::int32_t>(std::max(frame.rows, frame.columns)),
                              99999, 99999, 99999, 99999, 24, 36, 99999, 864, 0};
    // Cleared for each frame so that no pointer from the setup or an earlier frame is carried in.
    adjust_.tables = nullptr;
    const std::array<std::uint16_t, 3> triple = tcdfs_unpack_dmin(dmin);
    std::memcpy(dmin_, triple.data(), sizeof dmin_);
    std::int16_t a[4], b[4], zero[4] = {};
    std::memcpy(a, triple.data(), 6);
    std::memcpy(b, triple.data(), 6);
    // 1000 on the diagonal (indexes 0, 4 and 8) and 0 elsewhere; the same matrix is passed for
    // both matrix arguments.
    const std::int16_t matrix[10] = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000, 0};
    std::int16_t *alg = f.alg.data();
    std::int16_t output[8] = {};
    check(createAlgDataOlder(&image, &alg, 0, 0, output, &geometry_, &adjust_, b, zero, 0, 4, floor_));
    std::int16_t *d = f.density.data();
    // Takes the addresses of the first six density cells; the other two keep their zeros.
    check(SbaCalcDens(a, a + 1, a + 2, 1, nullptr, nullptr, 1, matrix, matrix, 0, d, d + 1, d + 2, d + 3, d + 4, d + 5));
    // The first pass, marked by the 1 after the record; second_pass() repeats the call with 2.
    check(Sba(f.alg.data(), d, reinterpret_cast<const std::int8_t *>(f.record.data()), 1, 0, &order_, pcode_, table_, 0,
              0, &roll_.results, &f.work, exposure(f)));
    return f;
  }

  // The roll's order statistics over analysed frames.
  void statistics(std::span<Frame *const> frames) {
    // Three parallel lists: index i must name the same frame in each. They hold pointers into the
    // frames, so nothing is copied.
    std::vector<const std::int16_t *> alg;
    std::vector<const std::int8_t *> records;
    std::vector<const SbaFrameStats *> works;
    for (Frame *f : frames) {
      alg.push_back(f->alg.data());
      records.push_back(reinterpret_cast<const std::int8_t *>(f->record.data()));
      works.push_back(&f->work);
    }
    check(SbaCalcFosResults(static_cast<std::int32_t>(frames.size()), 0, reinterpret_cast<const std::int16_t *>(&order_),
                            pcode_, 0, 0, alg.data(), records.data(), works.data(), &roll_.results));
  }

  // A frame's second pass and preference: its triple.
  std::array<std::int16_t, 3> frame_balance(Frame &f) {
    // Needs statistics() to have run for the roll, since the pass is handed roll_.results.
    second_pass(f);
    SbaPreferenceRecord preference{};
    check(Preference(exposure(f), &roll_.results, &preference, &prefs_, 0));
    return {preference.shifts[0], preference.shifts[1], preference.shifts[2]};
  }

  TcdfsRollPass roll_pass(std::span<Frame *const> frames, bool lut_mode) {
    statistics(frames);
    TcdfsRollPass pass;
    if (!lut_mode) {
      // One triple per frame, in the order of the span; the tables stay empty in this mode.
      for (Frame *f : frames) pass.triples.push_back(frame_balance(*f));
      return pass;
    }
    // The second passes run here too, though no triple is taken. Each is handed roll_.results, so
    // the words below are copied only after the last one.
    for (Frame *f : frames) second_pass(*f);
    std::int16_t words[14];
    std::memcpy(words, &roll_, sizeof words);
    // Widens without the sign: a cell holding -1 is passed as 65535.
    const auto w = [&](int i) { return static_cast<std::int32_t>(static_cast<std::uint16_t>(words[i])); };
    std::vector<std::int16_t> tables(3 * kScpTableLength, 0);
    // The three tables lie end to end in one buffer, starting at 0, 4096 and 8192.
    check(SbaBuildSCPLuts(4096, w(9), w(10), w(11), w(12), w(6), w(7), w(8), &scp_, scp_result_, tables.data(),
                          tables.data() + 4096, tables.data() + 8192));
    pass.luts = TcdfsLuts(tables.begin(), tables.end());
    return pass;
  }

  // Both accessors return references to the live members, so what a caller sees through roll()
  // changes with later passes.
  const SbaFOSParams &order() const { return order_; }
  const SbaOlderRollCells &roll() const { return roll_; }

 private:
  // Turns any nonzero code into an exception, so a refused step stops the sequence before later
  // steps use its blocks.
  static void check(std::int32_t code) {
    if (code != 0) throw std::runtime_error("host routine refused: " + std::to_string(code));
  }
  static SbaExposureRecord *exposure(Frame &f) { return reinterpret_cast<SbaExposureRecord *>(f.result.data()); }
  void second_pass(Frame &f) {
    check(Sba(f.alg.data(), f.density.data(), reinterpret_cast<const std::int8_t *>(f.record.data()), 2, 0, &order_,
              pcode_, table_, 0, 0, &roll_.results, &f.work, exposure(f)));
  }

  SbaPcode *pcode_ = nullptr;
  SbaFOSParams order_{};
  SbaPrefsRecord prefs_{};
  SbaAdjust adjust_{};
  std::uint8_t *table_ = nullptr;
  std::int16_t dmin_[3] = {};
  std::int16_t floor_[3] = {};
  SbaSampleGrid geometry_{};
  SbaOlderRollCells roll_{};
  SbaSCPSettings scp_{};
  double scp_result_[9] = {};
  // Owns the frames until the twin is destroyed; the references from analyze() are good for that
  // long.
  std::vector<std::unique_ptr<Frame>> frames_;
};

}  // namespace korvel
