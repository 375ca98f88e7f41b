// The scene-balance stage's calls made through the host build of the same
// routines, in the stage's order and with the stage's records, so that a
// test can hold the emulated stage to it bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SbaEntries.h"
#include "dpi_file.h"
#include "sba_param_block.h"
#include "sba_session.h"
#include "sba_stage_fixture.h"

namespace korvel::testing {

// The same calls through the host build.
class HostStage {
 public:
  // The parameter file's text, the pcode file's bytes and the SFS
  // definition's words, as the stage reads them from its folder.
  HostStage(const std::string &dpi, const std::string &pcodeFile, std::vector<std::int16_t> sfs)
      : values(oem_dpi_parse(dpi)), block(oem_sba_param_block(values)) {
    // The stage's copy: the file and two zero bytes.
    std::vector<std::int16_t> words(pcodeFile.size() / 2 + 1);
    std::memcpy(words.data(), pcodeFile.data(), pcodeFile.size());
    EXPECT_EQ(SbaDecodePcode(words.data(), static_cast<std::int32_t>(pcodeFile.size()), &pcode), 0);
    sfs.resize(sfs.size() + 4);
    EXPECT_EQ(Makesfs(sfs.data(), sectors.data()), 0);
    std::memcpy(&order, oem_sba_order_params(block).data(), sizeof order);
    std::memcpy(&prefs, oem_sba_prefs_record(block, 0).data(), sizeof prefs);
    std::memcpy(switches, kSbaCommand, sizeof switches);
  }
  explicit HostStage(const std::string &dpi)
      : HostStage(dpi, pcodeBytes(sba_testing::balancePcode()),
                  std::vector<std::int16_t>(std::begin(kSfsDefinition), std::end(kSfsDefinition))) {}
  ~HostStage() { SbaFreePcode(pcode); }
  HostStage(const HostStage &) = delete;
  HostStage &operator=(const HostStage &) = delete;

  struct Frame {
    std::vector<std::int16_t> sampled = std::vector<std::int16_t>(6 * 864);
    std::int16_t minimum[3] = {};
    SbaFrameStats work{};
    SbaExposureRecord exposure{};
  };

  std::unique_ptr<Frame> algData(const AnalysisImage &image, std::int32_t mode,
                                 const std::optional<std::array<std::int64_t, 3>> &dmin) {
    auto frame = std::make_unique<Frame>();
    const std::size_t n = image.rows * image.columns;
    std::vector<std::uint16_t> planes(3 * n);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < 3; ++k) planes[k * n + i] = image.samples[3 * i + k];
    const SbaImage sbaImage{0, planes.data(), planes.data() + n, planes.data() + 2 * n};
    std::int16_t *base = frame->sampled.data();
    SbaChannelStats stats{};
    SbaSampleGrid grid{static_cast<std::int32_t>(image.rows), static_cast<std::int32_t>(image.columns), 99999, 99999,
                       99999, 99999, 24, 36, 99999, 99999, 0};
    std::int16_t target[4] = {}, reference[32] = {}, offsets[3] = {};
    const std::array<std::int64_t, 3> mindmin = oem_sba_mindmin(values);
    const std::int16_t floor[4] = {static_cast<std::int16_t>(mindmin[0]), static_cast<std::int16_t>(mindmin[1]),
                                   static_cast<std::int16_t>(mindmin[2]), 0};
    const SbaAdjust adjust{0, target, 0, nullptr};
    EXPECT_EQ(createAlgData(&sbaImage, &base, 0, 0, &stats, &grid, &adjust, reference, offsets, 0, 0, floor), 0);
    for (std::size_t k = 0; k < 3; ++k) {
      std::int64_t limit = dmin && (*dmin)[k] > mindmin[k] ? (*dmin)[k] : 4095;
      frame->minimum[k] = static_cast<std::int16_t>(std::min<std::int64_t>(stats.minimum[k], limit));
    }
    SbaFOSResults empty{};
    EXPECT_EQ(Sba(frame->sampled.data(), frame->minimum, switches, mode, 0, &order, pcode, sectors.data(), 0, 0,
                  &empty, &frame->work, &frame->exposure),
              0);
    return frame;
  }

  SbaBalance preference(Frame &frame, const SbaFOSResults *fos) {
    SbaPreferenceRecord record{};
    EXPECT_EQ(Preference(&frame.exposure, fos, &record, &prefs, 0), 0);
    SbaBalance balance;
    std::memcpy(balance.data(), reinterpret_cast<const std::uint8_t *>(&record) + 8, 6);
    return balance;
  }

  SbaBalance pass2(Frame &frame, const SbaFOSResults &fos) {
    std::int16_t roll[3];
    std::memcpy(roll, reinterpret_cast<const std::uint8_t *>(&fos) + 12, 6);
    for (int k = 0; k < 3; ++k) frame.minimum[k] = std::min(frame.minimum[k], roll[k]);
    EXPECT_EQ(Sba(frame.sampled.data(), frame.minimum, switches, 2, 0, &order, pcode, sectors.data(), 0, 0, &fos,
                  &frame.work, &frame.exposure),
              0);
    return preference(frame, &fos);
  }

  SbaFOSResults fosResults(const std::vector<std::unique_ptr<Frame>> &frames) {
    std::int16_t aim[19] = {block.slot(30), block.slot(32), block.slot(34)};
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> commands;
    std::vector<const SbaFrameStats *> works;
    for (const auto &f : frames) {
      planes.push_back(f->sampled.data());
      commands.push_back(switches);
      works.push_back(&f->work);
    }
    SbaFOSResults fos{};
    EXPECT_EQ(SbaCalcFosResults(static_cast<std::int32_t>(frames.size()), 0, aim, pcode, 0, 0, planes.data(),
                                commands.data(), works.data(), &fos),
              0);
    return fos;
  }

  DpiValues values;
  SbaParamBlock block;
  SbaPcode *pcode = nullptr;
  std::array<std::uint8_t, 50 * 83> sectors{};
  SbaFOSParams order{};
  SbaPrefsRecord prefs{};
  std::int8_t switches[20] = {};
};

inline std::vector<std::array<float, 3>> asFloats(const std::vector<SbaBalance> &balances) {
  std::vector<std::array<float, 3>> out;
  for (const SbaBalance &b : balances)
    out.push_back({static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2])});
  return out;
}

}  // namespace korvel::testing
