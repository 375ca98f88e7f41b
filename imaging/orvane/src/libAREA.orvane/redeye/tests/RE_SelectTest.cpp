#include "RE_Select.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "RE_FaceFixtures.h"

struct SelectRegionsDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};
using SelectRegions = std::unique_ptr<RE_SkinRegion, SelectRegionsDeleter>;

namespace {

using namespace re_face_fixtures;

SelectRegions regionsFor(const RE_Parameters &set, int width, int height) {
  return SelectRegions(RE_Select::New_Regions(&set, "synthetic", static_cast<std::int16_t>(width),
                                              static_cast<std::int16_t>(height), 0));
}

// The faces accepted by the selection, best first.
std::vector<const Face *> acceptedFaces(const RE_Select &select, const RE_SkinRegion *regions) {
  std::vector<const Face *> faces(static_cast<std::size_t>(select.faceCount), nullptr);
  for (int i = 1; i <= select.regionCount; ++i) {
    const Face &f = regions[i].face;
    if (f.rank >= 1 && f.rank <= select.faceCount) faces[static_cast<std::size_t>(f.rank - 1)] = &f;
  }
  return faces;
}

TEST(RE_SelectTest, TwoSkinEllipsesGiveTwoFaces) {
  auto set = faceParameters();
  for (std::int16_t merge : {0, 1}) {
    SCOPED_TRACE(merge);
    set->Merge = merge;
    auto image = twoFaces<std::int16_t>();
    auto regions = regionsFor(*set, 240, 160);
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    EXPECT_EQ(select.sampleFactor, 1);
    ASSERT_EQ(select.regionCount, 2);
    ASSERT_EQ(select.faceCount, 2);
    const auto faces = acceptedFaces(select, regions.get());
    ASSERT_NE(faces[0], nullptr);
    ASSERT_NE(faces[1], nullptr);
    EXPECT_GE(faces[0]->score, faces[1]->score);
    // Each face sits on its ellipse, its box widened by the boundary.
    for (const Face *f : faces) {
      const bool leftOne = f->centerX < 120;
      EXPECT_NEAR(f->centerX, leftOne ? 60 : 170, 1);
      EXPECT_NEAR(f->centerY, leftOne ? 80 : 70, 1);
      EXPECT_NEAR(f->area, M_PI * (leftOne ? 22 * 30 : 26 * 34), 40);
      EXPECT_EQ(f->left, (leftOne ? 60 - 22 : 170 - 26) - set->Boundary);
      EXPECT_GT(f->jpf, 0.0);
      EXPECT_NEAR(f->faceAspectRatio, leftOne ? 30.0 / 22 : 34.0 / 26, 0.05);
    }
    ASSERT_TRUE(select.skinMap1);
    EXPECT_EQ(select.skinMap1->width, 240);
    EXPECT_EQ(select.skinMap1->height, 160);
  }
}

TEST(RE_SelectTest, TouchingRegionsOfSimilarSkinAreMergedOnlyWithMerge) {
  auto set = faceParameters();
  struct Case {
    std::int16_t merge;
    int regions, faces;
  };
  for (const Case c : {Case{0, 2, 2}, Case{1, 2, 1}}) {
    SCOPED_TRACE(c.merge);
    set->Merge = c.merge;
    auto image = picture<std::int16_t>(200, 160, kBlue);
    // One face in two skin tones, split down its middle.
    ellipse(*image, 100, 80, 40, 52, kSkin, 100, kDarkerSkin);
    auto regions = regionsFor(*set, 200, 160);
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    ASSERT_EQ(select.regionCount, c.regions);
    EXPECT_EQ(select.faceCount, c.faces);
    if (c.merge != 0) {
      const RE_SkinRegion *r = regions.get();
      EXPECT_EQ(r[1].mergeRoot, 1);
      EXPECT_EQ(r[2].mergeRoot, 1);
      EXPECT_EQ(r[2].face.area, 0);
      EXPECT_NEAR(r[1].face.area, M_PI * 40 * 52, 60);
      EXPECT_EQ(r[1].face.rank, 1);
      EXPECT_NEAR(r[1].face.centerX, 100, 1);
      // The kept map holds the survivor's label on both halves.
      EXPECT_EQ(select.skinMap1->at(80, 80), 1);
      EXPECT_EQ(select.skinMap1->at(120, 80), 1);
    } else {
      EXPECT_NE(select.skinMap1->at(80, 80), select.skinMap1->at(120, 80));
    }
  }
}

TEST(RE_SelectTest, PictureWithoutSkinHasNoFaces) {
  auto set = faceParameters();
  set->Merge = 1;
  auto image = picture<std::int16_t>(200, 150, kBlue);
  ellipse(*image, 100, 75, 30, 40, kGrey);
  auto regions = regionsFor(*set, 200, 150);
  RE_Select select(set.get());
  ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
  EXPECT_EQ(select.regionCount, 0);
  EXPECT_EQ(select.faceCount, 0);
  ASSERT_TRUE(select.skinMap1);
  for (std::int32_t i = 0; i < select.skinMap1->totalSamples; ++i) ASSERT_EQ(select.skinMap1->samples[i], 0);
}

TEST(RE_SelectTest, EightBitTwinFindsTheSameFaces) {
  auto set = faceParameters();
  auto wide = picture<std::int16_t>(240, 160, kBlue);
  auto narrow = picture<std::uint8_t>(240, 160, kBlue);
  ellipse(*wide, 60, 80, 22, 30, kSkin);
  ellipse(*narrow, 60, 80, 22, 30, kSkin);
  auto wideRegions = regionsFor(*set, 240, 160);
  auto narrowRegions = regionsFor(*set, 240, 160);
  RE_Select a(set.get()), b(set.get());
  ASSERT_EQ(a.Find_Faces(*wide, wideRegions.get()), 0);
  ASSERT_EQ(b.Find_Faces(*narrow, narrowRegions.get()), 0);
  ASSERT_EQ(a.faceCount, 1);
  ASSERT_EQ(b.faceCount, 1);
  EXPECT_EQ(wideRegions.get()[1].face.area, narrowRegions.get()[1].face.area);
  EXPECT_EQ(wideRegions.get()[1].face.centerX, narrowRegions.get()[1].face.centerX);
}

TEST(RE_SelectTest, LargePictureIsSegmentedReducedAndMapsEnlargedBack) {
  auto set = faceParameters();
  set->MinNoPixels = 40;
  for (std::int16_t mmx : {0, 1}) {
    SCOPED_TRACE(mmx);
    set->UseMMX = mmx;
    auto image = picture<std::int16_t>(1152, 800, kBlue, 4095);
    ellipse(*image, 400, 400, 90, 120, kSkin);
    auto regions = regionsFor(*set, 1152, 800);
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    EXPECT_EQ(select.sampleFactor, 2);
    ASSERT_EQ(select.faceCount, 1);
    const Face &face = regions.get()[1].face;
    // Areas count reduced pixels, positions are in picture pixels.
    EXPECT_NEAR(face.area, M_PI * 45 * 60, 85);
    EXPECT_EQ(face.imageArea, 576 * 400);
    EXPECT_NEAR(face.centerX, 400, 2);
    EXPECT_NEAR(face.centerY, 400, 2);
    EXPECT_EQ(select.skinMap1->width, 1152);
    EXPECT_EQ(select.skinMap1->at(400, 400), 1);
  }
}

// Saturated primaries sit on the edges of the axes' ranges: in range for
// both pixel types, whatever the side they round to.
TEST(RE_SelectTest, SaturatedPrimariesAreInRange) {
  struct Case {
    int maxValue, nominal;
  };
  for (const Case c : {Case{255, 255}, Case{4095, 4095}}) {
    SCOPED_TRACE(c.maxValue);
    std::unique_ptr<JImage16> image(JImage16::create("p", 8, 1, 3, c.maxValue));
    const int m = c.maxValue;
    const int colours[8][3] = {{0, 0, 0}, {m, m, m}, {m, 0, 0}, {0, m, 0}, {0, 0, m}, {m, m, 0}, {m, 0, m}, {0, m, m}};
    for (int x = 1; x <= 8; ++x)
      for (int p = 1; p <= 3; ++p) image->at(x, 1, p) = static_cast<std::int16_t>(colours[x - 1][p - 1]);
    RE_SegmentLST::Extremes extremes;
    RE_Select::LST_Convert(*image, m, extremes);
    EXPECT_TRUE(RE_Select::LST_In_Range(extremes, m, c.nominal));
    extremes.Tmin -= 2;
    EXPECT_FALSE(RE_Select::LST_In_Range(extremes, m, c.nominal));
  }
}

TEST(RE_SelectTest, OverRangeSampleFailsTheSelection) {
  auto set = faceParameters();
  auto image = picture<std::int16_t>(100, 80, kBlue, 4095);
  ellipse(*image, 50, 40, 20, 25, kSkin);
  image->at(5, 5, 1) = image->at(5, 5, 2) = image->at(5, 5, 3) = 4095 * 3;
  auto regions = regionsFor(*set, 100, 80);
  RE_Select select(set.get());
  EXPECT_EQ(select.Segment_Skin(*image, regions.get(), nullptr), -3);
  EXPECT_EQ(select.Find_Faces(*image, regions.get()), -1);
}

TEST(RE_SelectTest, SampleFactorFollowsTheLongerSide) {
  auto set = faceParameters();
  struct Case {
    int width, height;
    std::int16_t factor;
  };
  for (const Case c : {Case{383, 200, 1}, Case{200, 383, 1}, Case{1152, 100, 2}, Case{1151, 100, 1}}) {
    SCOPED_TRACE(c.width);
    auto image = picture<std::uint8_t>(c.width, c.height, kBlue);
    auto regions = regionsFor(*set, c.width, c.height);
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    EXPECT_EQ(select.sampleFactor, c.factor);
  }
}

// Two halves of a block touch along one column: the right one has 9 of its
// contacts on the left one and 62 inside (one more falls on the stray label
// in its corner). A single pixel on the edge has no inner contact at all,
// and a label beyond the list is no region.
TEST(RE_SelectTest, MergeFractionsAndRoots) {
  struct Case {
    double minFraction;
    std::int16_t root2;
  };
  for (const Case c : {Case{0.1, 1}, Case{0.2, 2}}) {
    SCOPED_TRACE(c.minFraction);
    auto set = faceParameters();
    set->MinMergeFraction = c.minFraction;
    set->MaxSkinRegions = 3;
    auto regions = regionsFor(*set, 8, 5);
    std::unique_ptr<JImage16> map(JImage16::create("map", 8, 5, 1, 255));
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 8; ++x) map->at(x, y) = x <= 4 ? 1 : 2;
    map->at(2, 1) = 3;
    map->at(8, 5) = 9;
    const int areas[] = {0, 19, 19, 1};
    for (int i = 1; i <= 3; ++i) regions.get()[i].face.area = areas[i];
    RE_Select select(set.get());
    ASSERT_EQ(select.Merge_Skin_Regions(*map, regions.get(), 3, nullptr), 0);
    const RE_SkinRegion *r = regions.get();
    EXPECT_EQ(r[1].mergeRoot, 1);
    EXPECT_EQ(r[2].mergeRoot, c.root2);
    EXPECT_EQ(r[3].mergeRoot, 3);
    // Unmerged, a region is its own partner: all of its inner contacts.
    EXPECT_DOUBLE_EQ(r[2].mergeFraction, c.root2 == 1 ? 9.0 / 62.0 : 1.0);
    EXPECT_EQ(r[3].mergeFraction, 0.0);
    EXPECT_EQ(r[3].mergePartner, 3);
    EXPECT_EQ(r[1].face.area, c.root2 == 1 ? 38 : 19);
    EXPECT_EQ(r[2].face.area, c.root2 == 1 ? 0 : 19);
    EXPECT_EQ(map->at(6, 3), c.root2);
    EXPECT_EQ(map->at(2, 1), 3);
    EXPECT_EQ(map->at(8, 5), 0);
  }
}

// Two skin blocks joined by a bar two rows high: the background, grown
// two samples into them, cuts the bar and trims the blocks, which become
// regions of their own.
TEST(RE_SelectTest, SplitCutsThinJoins) {
  auto set = faceParameters();
  set->W_split = 5;
  const int width = 60, height = 30;
  std::unique_ptr<JImage16> lst(JImage16::create("lst", width, height, 3, 255));
  std::unique_ptr<JImage16> map(JImage16::create("map", width, height, 1, 255));
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const bool block = ((x >= 5 && x <= 20) || (x >= 35 && x <= 50)) && y >= 8 && y <= 22;
      const bool bar = x >= 21 && x <= 34 && y >= 14 && y <= 15;
      const bool skin = block || bar;
      map->at(x, y) = skin ? 1 : 0;
      // Mean colours of the skin and the blue of the fixtures.
      lst->at(x, y, 1) = skin ? 306 : 150;
      lst->at(x, y, 2) = skin ? 57 : -85;
      lst->at(x, y, 3) = skin ? 8 : 33;
    }
  auto regions = regionsFor(*set, width, height);
  RE_Select select(set.get());
  std::ostringstream log;
  ASSERT_EQ(select.Split_Skin_Regions(*lst, *map, regions.get(), &log), 2);
  EXPECT_NE(log.str().find("\n\n\n Split_Skin_Regions()"), std::string::npos);
  EXPECT_EQ(map->at(27, 14), 0);
  EXPECT_NE(map->at(12, 15), 0);
  EXPECT_NE(map->at(42, 15), 0);
  EXPECT_NE(map->at(12, 15), map->at(42, 15));
  // Each block loses two samples on every side.
  EXPECT_EQ(map->at(6, 15), 0);
  EXPECT_NE(map->at(7, 15), 0);
  EXPECT_EQ(regions.get()[1].face.area, 12 * 11);
  EXPECT_EQ(regions.get()[2].face.area, 12 * 11);
  EXPECT_DOUBLE_EQ(regions.get()[1].face.lst[0], 306);
}

// One skin block on its background: the background is the largest
// component and the block the smallest, and the block comes out of the
// split whole but for the two samples the grown background takes from each
// side. A numbering that gave the smallest selected component 0 would
// merge the block with the background here, and the split would find no
// region at all.
TEST(RE_SelectTest, SplitKeepsTheSmallestComponent) {
  auto set = faceParameters();
  set->W_split = 5;
  const int width = 40, height = 30;
  std::unique_ptr<JImage16> lst(JImage16::create("lst", width, height, 3, 255));
  std::unique_ptr<JImage16> map(JImage16::create("map", width, height, 1, 255));
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const bool skin = x >= 10 && x <= 25 && y >= 8 && y <= 22;
      map->at(x, y) = skin ? 1 : 0;
      lst->at(x, y, 1) = skin ? 306 : 150;
      lst->at(x, y, 2) = skin ? 57 : -85;
      lst->at(x, y, 3) = skin ? 8 : 33;
    }
  auto regions = regionsFor(*set, width, height);
  RE_Select select(set.get());
  ASSERT_EQ(select.Split_Skin_Regions(*lst, *map, regions.get(), nullptr), 1);
  EXPECT_EQ(regions.get()[1].face.area, 12 * 11);
  EXPECT_NE(map->at(17, 15), 0);
  EXPECT_EQ(map->at(2, 2), 0);
}

// Faces measured straight from a label map: equal faces keep the order of
// their regions, the better face gets the smaller rank, a face scored 0 no
// rank.
TEST(RE_SelectTest, RankingOfMeasuredFaces) {
  auto set = faceParameters();
  set->MaxSkinRegions = 3;
  auto regions = regionsFor(*set, 200, 100);
  RE_Select select(set.get());
  select.sampleFactor = 1;
  select.skinMap1 = JImage8::create("map", 200, 100, 1, 255);
  select.skinMap1->fill(0);
  const auto disc = [&](int label, int cx, int cy, int rx, int ry) {
    for (int y = 1; y <= 100; ++y)
      for (int x = 1; x <= 200; ++x) {
        const double dx = (x - cx) / double(rx), dy = (y - cy) / double(ry);
        if (dx * dx + dy * dy <= 1.0) select.skinMap1->at(x, y) = static_cast<std::uint8_t>(label);
      }
  };
  // Regions 1 and 2 mirror each other about the centre: equal scores.
  disc(1, 60, 50, 15, 20);
  disc(2, 140, 50, 15, 20);
  // A thin line: accepted by the gates, but its aspect scores 0.
  disc(3, 100, 85, 20, 1);
  select.regionCount = 3;
  for (int i = 1; i <= 3; ++i) {
    regions.get()[i].face.area = 900;
    regions.get()[i].face.imageArea = 20000;
    regions.get()[i].face.jpf = 0.8;
  }
  std::ostringstream log;
  ASSERT_EQ(select.Find_All_Faces(regions.get(), &log), 0);
  EXPECT_EQ(select.faceCount, 2);
  EXPECT_DOUBLE_EQ(regions.get()[1].face.score, regions.get()[2].face.score);
  EXPECT_EQ(regions.get()[1].face.rank, 1);
  EXPECT_EQ(regions.get()[2].face.rank, 2);
  EXPECT_EQ(regions.get()[3].face.discriminant, 1.0);
  EXPECT_EQ(regions.get()[3].face.score, 0.0);
  EXPECT_EQ(regions.get()[3].face.rank, 0);
  EXPECT_NE(log.str().find("Find_All_Faces()"), std::string::npos);
  // A better face later in the list takes the first rank.
  regions.get()[2].face.jpf = 0.8;
  regions.get()[1].face.jpf = 0.4;
  select.faceCount = 0;
  for (int i = 1; i <= 3; ++i) regions.get()[i].face.rank = 0;
  ASSERT_EQ(select.Find_All_Faces(regions.get(), nullptr), 0);
  EXPECT_EQ(regions.get()[2].face.rank, 1);
  EXPECT_EQ(regions.get()[1].face.rank, 2);
}

}  // namespace

namespace RE_SelectLogTest_file {

using namespace re_face_fixtures;

std::string readAll(const std::filesystem::path &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log and the debug images go to the folder of the set, named after
// the picture (never outside that folder) or, without a name, alone.
TEST(RE_SelectTest, LogAndDebugImagesNamedAfterThePicture) {
  char pattern[] = "/tmp/re_select_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder(pattern);
  struct Case {
    const char *pictureName, *logName, *imageName;
  };
  for (const Case c : {Case{"", "re.dat", "skin_map_1.tiff"}, Case{"holiday", "holiday-re.dat", "holiday-lst.tiff"},
                       Case{"../up", ".._up-re.dat", ".._up-skin_map_1.tiff"}}) {
    SCOPED_TRACE(c.logName);
    auto set = faceParameters();
    set->Write_RE_Data = 1;
    set->Debug = 1;
    set->Verbose = 1;
    set->Merge = 1;
    set->TmpDirName = new char[std::strlen(pattern) + 1];
    std::strcpy(set->TmpDirName, pattern);
    auto image = twoFaces<std::int16_t>();
    std::strcpy(image->name, c.pictureName);
    auto regions = SelectRegions(RE_Select::New_Regions(set.get(), c.pictureName, 240, 160, 0));
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    const std::string log = readAll(folder / c.logName);
    EXPECT_EQ(log.rfind("\n---skin region: map_x_label_x Redeye Found !!! No Redeye Found ???\n\n File ", 0), 0u);
    EXPECT_NE(log.find("\n Sample before segmentation by       1"), std::string::npos);
    EXPECT_NE(log.find("\n\n All segments."), std::string::npos);
    EXPECT_NE(log.find("\n\n NoSkinRegions       2"), std::string::npos);
    EXPECT_NE(log.find("\n\n NoFaces       2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / c.imageName));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "up-re.dat"));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace RE_SelectLogTest_file

namespace RE_SelectAltTest_file {

using namespace re_face_fixtures;

struct AltCase {
  const char *name;
  std::int16_t bothMaps;
  std::int32_t maxAltCandidates;
  int regions;
};

// The skin-probability segmentation, alone and with the histogram map
// beside it: every region of either map that is skin is listed once,
// larger regions first, and measured on its own map.
TEST(RE_SelectTest, AlternativeSegmentationAndBothMaps) {
  const AltCase cases[] = {
      {"alternative map only", 0, 10, 2},
      {"both maps", 1, 10, 4},
      {"both maps, one alternative region", 1, 1, 3},
  };
  for (const AltCase &c : cases) {
    SCOPED_TRACE(c.name);
    auto set = faceParameters();
    set->UseAltSegmentation = 1;
    set->UseBothMaps = c.bothMaps;
    set->MaxAltSkinCandidates = c.maxAltCandidates;
    set->AltSegBoundary = 5;
    set->Merge = 1;
    auto image = twoFaces<std::int16_t>();
    auto regions = SelectRegions(RE_Select::New_Regions(set.get(), "alt", 240, 160, 0));
    RE_Select select(set.get());
    ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
    ASSERT_EQ(select.regionCount, c.regions);
    EXPECT_EQ(select.faceCount, c.regions);
    EXPECT_EQ(select.skinMap2 != nullptr, c.bothMaps != 0);
    int fromMap1 = 0;
    for (int i = 1; i <= select.regionCount; ++i) {
      const RE_SkinRegion &r = regions.get()[i];
      EXPECT_EQ(r.regionNumber, i);
      if (i > 1) {
        EXPECT_LE(r.face.area, regions.get()[i - 1].face.area);
      }
      if (c.bothMaps == 0 || r.face.map == 1) ++fromMap1;
      const bool leftOne = r.face.centerX < 120;
      EXPECT_NEAR(r.face.centerX, leftOne ? 60 : 170, 2);
      // Regions of the alternative map get the wider margin.
      // The alternative map is made at half size: its edges fall on 2 x 2
      // blocks.
      const bool alternative = c.bothMaps == 0 || r.face.map == 1;
      const int margin = alternative ? 5 : set->Boundary;
      EXPECT_NEAR(r.face.top, (leftOne ? 80 - 30 : 70 - 34) - margin, alternative ? 1 : 0) << i;
    }
    EXPECT_EQ(fromMap1, std::min(2, c.maxAltCandidates));
  }
}

TEST(RE_SelectTest, AlternativeSegmentationOfAPictureWithoutSkin) {
  auto set = faceParameters();
  set->UseAltSegmentation = 1;
  set->UseBothMaps = 1;
  auto image = picture<std::uint8_t>(160, 120, kGrey);
  ellipse(*image, 80, 60, 30, 40, kBlue);
  auto regions = SelectRegions(RE_Select::New_Regions(set.get(), "", 160, 120, 1));
  RE_Select select(set.get());
  ASSERT_EQ(select.Find_Faces(*image, regions.get()), 0);
  EXPECT_EQ(select.regionCount, 0);
  EXPECT_EQ(select.faceCount, 0);
}

}  // namespace RE_SelectAltTest_file
