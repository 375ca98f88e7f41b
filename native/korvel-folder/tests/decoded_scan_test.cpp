// The decoded scans kept from the opening of a folder: the cut takes them
// while their raws are unchanged, decodes again once a raw was replaced, and
// makes the same ribbon either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "decoded_scan.h"
#include "dng.h"
#include "film_strip.h"
#include "opened_roll.h"
#include "raw_decode.h"
#include "ribbon.h"
#include "image_samples.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;

std::vector<std::uint8_t> ribbon_file_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<SkewedBox> opened_boxes(const std::vector<Scan> &scans) {
  std::vector<SkewedBox> boxes;
  for (const Scan &scan : scans) boxes.push_back({scan.top, scan.bottom, scan.left, scan.right, scan.angle});
  return boxes;
}

TEST(DecodedScan, KeepsTheDecodedSamplesWhileTheRawIsUnchanged) {
  testing::OpenedRoll roll;
  roll.add(syn::standard_strip(180, 120), syn::RawKind::camera);
  roll.open();
  const Scan &scan = roll.scans[0];
  ASSERT_NE(scan.decoded, nullptr);
  const std::optional<Image16> kept = scan.decoded->image_if_unchanged(scan.path);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(testing::samples_of(*kept), testing::samples_of(raw_folder_decode_raw(scan.path).image));
  // Nothing of it shows in the work folder.
  for (const auto &entry : fs::directory_iterator(roll.work()))
    EXPECT_TRUE(entry.path().filename().string().starts_with("scan_")) << entry.path();

  // Written again with the same bytes, the raw is another file (its time).
  const std::vector<std::uint8_t> bytes = ribbon_file_bytes(scan.path);
  fs::remove(scan.path);
  syn::write_file(scan.path, bytes);
  EXPECT_FALSE(scan.decoded->image_if_unchanged(scan.path).has_value());
  fs::remove(scan.path);
  EXPECT_FALSE(scan.decoded->image_if_unchanged(scan.path).has_value());
}

TEST(DecodedScan, NoneWhereNoFileCanBeMade) {
  const Image16 image = Image16::zeros(4, 5, 3);
  const RawIdentity identity{};
  EXPECT_EQ(DecodedScan::keep(image, identity, "/nonexistent/folder"), nullptr);
  EXPECT_EQ(DecodedScan::keep(Image16{}, identity, fs::temp_directory_path()), nullptr);
}

// A kept image made ahead and written through its mapping keeps exactly
// what was written, and is given back only while its raw is unchanged.
TEST(DecodedScan, AFreshKeptImageKeepsWhatIsWrittenThroughIt) {
  testing::TempDir dir;
  const fs::path raw = dir / "a.dng";
  syn::write_file(raw, syn::cfa_dng(syn::standard_strip(30, 20)));
  const std::optional<RawIdentity> identity = RawIdentity::of(raw);
  ASSERT_TRUE(identity.has_value());
  std::optional<DecodedScan::Fresh> fresh = DecodedScan::make(20, 30, 3, *identity, dir.path());
  ASSERT_TRUE(fresh.has_value());
  ASSERT_NE(fresh->scan, nullptr);
  ASSERT_EQ(fresh->image.rows, 20u);
  ASSERT_EQ(fresh->image.columns, 30u);
  ASSERT_TRUE(fresh->image.is_compact() && fresh->image.is_rgb());
  const std::vector<std::uint16_t> before = testing::samples_of(fresh->image);
  EXPECT_EQ(before, std::vector<std::uint16_t>(before.size(), 0));
  for (std::size_t y = 0; y < 20; ++y)
    for (std::size_t x = 0; x < 30; ++x)
      for (std::size_t c = 0; c < 3; ++c) fresh->image.at(y, x, c) = static_cast<std::uint16_t>(1000 * c + 31 * y + x);
  const std::vector<std::uint16_t> written = testing::samples_of(fresh->image);
  fresh->image = Image16{};  // the writer lets go of its mapping
  const std::optional<Image16> kept = fresh->scan->image_if_unchanged(raw);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(testing::samples_of(*kept), written);
  // A caller writing into the image it was given changes only its copy.
  kept->at(0, 0, 0) = 9;
  EXPECT_EQ(testing::samples_of(*fresh->scan->image_if_unchanged(raw)), written);
  fs::remove(raw);
  EXPECT_FALSE(fresh->scan->image_if_unchanged(raw).has_value());
}

TEST(DecodedScan, NoFreshKeptImageWhereNoFileCanBeMade) {
  const RawIdentity identity{};
  EXPECT_FALSE(DecodedScan::make(4, 5, 3, identity, "/nonexistent/folder").has_value());
  EXPECT_FALSE(DecodedScan::make(0, 5, 3, identity, fs::temp_directory_path()).has_value());
  EXPECT_FALSE(DecodedScan::make(4, 0, 3, identity, fs::temp_directory_path()).has_value());
  // Larger than any disk.
  EXPECT_FALSE(DecodedScan::make(std::size_t{1} << 40, std::size_t{1} << 20, 3, identity, fs::temp_directory_path())
                   .has_value());
}

// A raw replaced after opening by one of the same size: the cut reads the
// new raw, exactly as a roll opened without kept scans does.
TEST(DecodedScan, TheCutDecodesAReplacedRawAgain) {
  testing::OpenedRoll roll;
  roll.add(syn::standard_strip(180, 120), syn::RawKind::camera);
  roll.add(syn::standard_strip(180, 120), syn::RawKind::camera);
  roll.open();
  const std::vector<SkewedBox> boxes = opened_boxes(roll.scans);

  make_ribbon(roll.scans, boxes, roll.ribbon(), {});
  const std::vector<std::uint8_t> kept = ribbon_file_bytes(roll.ribbon());
  std::vector<Scan> bare = roll.scans;
  for (Scan &scan : bare) scan.decoded = nullptr;
  make_ribbon(bare, boxes, roll.ribbon(), {});
  EXPECT_EQ(ribbon_file_bytes(roll.ribbon()), kept);

  syn::FilmStrip other = syn::standard_strip(180, 120);
  other.base = {0.70f, 0.45f, 0.28f};
  fs::remove(roll.files[1]);
  syn::write_file(roll.files[1], syn::cfa_dng(other));
  make_ribbon(roll.scans, boxes, roll.ribbon(), {});
  const std::vector<std::uint8_t> replaced = ribbon_file_bytes(roll.ribbon());
  EXPECT_NE(replaced, kept);
  make_ribbon(bare, boxes, roll.ribbon(), {});
  EXPECT_EQ(ribbon_file_bytes(roll.ribbon()), replaced);
}

}  // namespace
}  // namespace korvel
