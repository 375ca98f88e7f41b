// The older build's sampling entry: the grid's first words the other way
// round, and a 16-byte statistics block of which nothing beyond is written.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "SbaCodes.h"
#include "SbaSamplingFixture.h"

namespace create_alg_data_older_test {

using sba_testing::SamplingRun;

// Calls the older sampling entry with the buffers of a SamplingRun, so that its output can be set
// against the shared entry run on the same pixels. The caller supplies the statistics block, the
// grid and the planes, since these are what the tests inspect or leave null. The planes go in by
// the address of a local pointer, so the samples land in the caller's buffer.
std::int32_t runOlder(SamplingRun &frame, std::int16_t *stats, SbaSampleGrid *grid, std::int16_t *planes) {
  const SbaImage image{0, frame.r.data(), frame.g.data(), frame.b.data()};
  const SbaAdjust adjust{0, frame.target, 0, frame.tables};
  return createAlgDataOlder(&image, &planes, 0, 0, stats, grid, &adjust, frame.reference, frame.offsets, 0, 4,
                            frame.floor);
}

TEST(SbaOlderSampling, GivesTheSamplingOfTheSameFrameAndOnlySixteenStatisticsBytes) {
  for (const auto &[columns, rows] : {std::pair{250, 375}, std::pair{40, 60}}) {
    SamplingRun shared(columns, rows);
    // Different periods per colour keep the channels from being mistaken for one another.
    for (std::size_t i = 0; i < shared.r.size(); ++i) {
      shared.r[i] = static_cast<std::uint16_t>(1000 + i % 700);
      shared.g[i] = static_cast<std::uint16_t>(1200 + i % 500);
      shared.b[i] = static_cast<std::uint16_t>(900 + i % 300);
    }
    ASSERT_EQ(shared.run(), 0);

    // Copied after the shared run, so both entries see the same pixels, with reference and offsets
    // as that run left them.
    SamplingRun older = shared;
    // The older grid: samples per line, then lines.
    SbaSampleGrid grid{columns, rows, kSbaCentredMargin, kSbaCentredMargin, 99999, 99999, 24, 36, 99999, 99999, 0};
    // 48 bytes for a block of 16: the pattern in the last 32 shows any write past the end.
    std::array<std::int16_t, 24> block;
    block.fill(0x5A5A);
    std::vector<std::int16_t> planes(8 * 864, 0x5A5A);
    ASSERT_EQ(runOlder(older, block.data(), &grid, planes.data()), 0);

    EXPECT_EQ(std::vector<std::int16_t>(planes.begin(), planes.begin() + 6 * 864),
              std::vector<std::int16_t>(shared.planes.begin(), shared.planes.begin() + 6 * 864));
    EXPECT_EQ(std::memcmp(block.data(), &shared.stats, 16), 0);
    for (std::size_t i = 8; i < block.size(); ++i) EXPECT_EQ(block[i], 0x5A5A) << i;
    // The entry must hand the grid back in its own order, so the field named rows still holds the
    // samples per line.
    EXPECT_EQ(grid.rows, columns);
    EXPECT_EQ(grid.columns, rows);
    // The step and the count went in as 99999, so these values can only have been worked out by
    // the call.
    EXPECT_EQ(grid.rowStep, shared.grid.rowStep);
    EXPECT_EQ(grid.sampleCount, 864);
  }
}

TEST(SbaOlderSampling, ANullBlockOrGridIsRefused) {
  SamplingRun frame(40, 60);
  SbaSampleGrid grid = frame.grid;
  std::int16_t block[8] = {};
  std::vector<std::int16_t> planes(8 * 864, 0);
  EXPECT_EQ(runOlder(frame, nullptr, &grid, planes.data()), kSbaBadArgument);
  EXPECT_EQ(runOlder(frame, block, nullptr, planes.data()), kSbaBadArgument);
}

}  // namespace create_alg_data_older_test
