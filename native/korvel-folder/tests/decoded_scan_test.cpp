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
