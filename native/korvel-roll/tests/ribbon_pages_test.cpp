// Giving a mapped ribbon's pages back and reading them in ahead: the samples
// read the same before, between and after, whatever rows are named.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "npy.h"
#include "ribbon_map.h"
#include "temp_dir.h"

namespace korvel {
namespace {

std::vector<std::uint16_t> all_samples(const RibbonView &view) {
  std::vector<std::uint16_t> samples;
  for (std::size_t y = 0; y < view.rows; ++y)
    for (std::size_t x = 0; x < view.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) samples.push_back(view.at(y, x, c));
  return samples;
}

TEST(RibbonPages, ReleasedAndPopulatedRowsReadTheSame) {
  testing::TempDir dir;
  const std::size_t length = 700, width = 333;  // rows that do not start on page boundaries
  {
    NpyWriter writer(dir / "ribbon.npy", {length, width, 3}, 1 << 16);
    std::vector<std::uint16_t> row(width * 3);
    for (std::size_t y = 0; y < length; ++y) {
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint16_t>(y * 7919 + i * 31);
      writer.write(row);
    }
    writer.close();
  }
  const MappedRibbon ribbon = map_ribbon(dir / "ribbon.npy");
  const std::vector<std::uint16_t> before = all_samples(ribbon.view);

  const RibbonView parts[] = {ribbon.view.row_band(100, 500), ribbon.view.row_band(0, length),
                              ribbon.view.row_band(3, 1), ribbon.view.row_band(10, 0)};
  for (const RibbonView &rows : parts) {
    release_ribbon_rows(rows);
    EXPECT_EQ(all_samples(ribbon.view), before);
    populate_ribbon_rows(rows);
    EXPECT_EQ(all_samples(ribbon.view), before);
  }
  release_ribbon_rows(RibbonView{});
  populate_ribbon_rows(RibbonView{});
}

// Rows held in the program's own memory have no file to come back from:
// giving them back would wipe them, so they are left as they are.
TEST(RibbonPages, RowsInMemoryAreNotGivenBack) {
  const std::size_t length = 300, width = 4096;  // many whole pages
  std::vector<std::uint16_t> samples(length * width * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(i * 13 + 1);
  const std::vector<std::uint16_t> before = samples;
  const RibbonView view = RibbonView::row_major(samples.data(), length, width, 3);
  release_ribbon_rows(view);
  release_ribbon_rows(view.row_band(50, 200));
  EXPECT_EQ(samples, before);
}

}  // namespace
}  // namespace korvel
