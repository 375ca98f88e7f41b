/*
 * Checks how a skin region record is created, copied, reset, printed and handed to the eye-pair
 * search. Lists come from RE_Select::New_Regions as a head at index 0 followed by the numbered
 * regions, while single records are filled through Initialize. The parameter set is held by plain
 * pointer, and copies of a record share one counted lvqInput cube. The face inside a region is
 * reached directly, through RE_FaceView for the candidate scan, and through To_Eye_Region and
 * Take_Eye_Region for the pair search.
 */
#include "RE_SkinRegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "RE_FaceFixtures.h"
#include "RE_FaceView.h"
#include "RE_Select.h"

namespace {

using namespace re_face_fixtures;

// The pointer is the head of a whole list, so it has to go back through Delete_List; the default
// deleter would apply plain delete to it.
struct RegionListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};
using RegionList = std::unique_ptr<RE_SkinRegion, RegionListDeleter>;

TEST(RE_SkinRegionTest, ListOfNoRegionsHoldsOnlyTheHead) {
  auto set = faceParameters();
  set->MaxSkinRegions = 0;
  RegionList list(RE_Select::New_Regions(set.get(), "picture", 640, 480, 1));
  ASSERT_TRUE(list);
  EXPECT_EQ(RE_SkinRegion::List_Size(list.get()), 0);
  EXPECT_EQ(list.get()[0].regionNumber, 0);
  EXPECT_EQ(list.get()[0].parameters, nullptr);
  EXPECT_EQ(list.get()[0].lvqInput.cube, nullptr);
}

TEST(RE_SkinRegionTest, ListRegionsAreInitialised) {
  auto set = faceParameters();
  set->MaxSkinRegions = 3;
  // Declared after set, so the list is destroyed first, while the parameters its records point to
  // still exist.
  RegionList list(RE_Select::New_Regions(set.get(), "holiday.tif", 640, 480, 1));
  ASSERT_TRUE(list);
  ASSERT_EQ(RE_SkinRegion::List_Size(list.get()), 3);
  // Regions are numbered from 1 because index 0 is the head: a size of 3 means valid indices 0 to
  // 3.
  for (int i = 1; i <= 3; ++i) {
    const RE_SkinRegion &r = list.get()[i];
    EXPECT_EQ(r.regionNumber, i);
    EXPECT_STREQ(r.name, "holiday.tif");
    EXPECT_EQ(r.noPixels, 640);
    EXPECT_EQ(r.noLines, 480);
    EXPECT_EQ(r.sourceFlag, 1);
    EXPECT_EQ(r.parameters, set.get());
    EXPECT_EQ(r.face.parameters, set.get());
    EXPECT_TRUE(r.face.features.Contains(6));
    EXPECT_TRUE(r.resultFeatures.Contains(21));
    ASSERT_NE(r.lvqInput.cube, nullptr);
    for (int x = 0; x <= 2; ++x) EXPECT_EQ(*r.lvqInput.At(x), 0.0);
    EXPECT_EQ(r.candidatePairIndex, -1);
  }
  EXPECT_EQ(list.get()[0].regionNumber, 0);
}

TEST(RE_SkinRegionTest, CopiesShareTheVerifierInput) {
  auto set = faceParameters();
  auto original = std::make_unique<RE_SkinRegion>();
  ASSERT_EQ(original->Initialize(set.get(), "a", 10, 10, 4, 0), 0);
  original->face.area = 77;
  RE_SkinRegion copy;
  copy = *original;
  EXPECT_EQ(copy.regionNumber, 4);
  EXPECT_EQ(copy.face.area, 77);
  ASSERT_EQ(copy.lvqInput.cube, original->lvqInput.cube);
  // One cube with two holders, so a value written through either record is seen by the other.
  EXPECT_EQ(copy.lvqInput.cube->shareCount, 2);
  *original->lvqInput.At(1) = 0.25;
  EXPECT_EQ(*copy.lvqInput.At(1), 0.25);
  // Destroying one holder lowers the count from 2 to 1, and the cube with its 0.25 must outlive
  // it.
  original.reset();
  EXPECT_EQ(copy.lvqInput.cube->shareCount, 1);
  EXPECT_EQ(*copy.lvqInput.At(1), 0.25);
  // Self-assignment with a single holder left: giving up the old share before taking the new one
  // would free the cube being copied.
  copy = copy;
  EXPECT_EQ(copy.lvqInput.cube->shareCount, 1);
}

TEST(RE_SkinRegionTest, ResetKeepsNameFaceAndInputs) {
  auto set = faceParameters();
  RE_SkinRegion region;
  ASSERT_EQ(region.Initialize(set.get(), "b", 10, 10, 2, 1), 0);
  region.mergeRoot = 5, region.score = 0.5, region.candidatePairIndex = 3, region.face.area = 12;
  region.Reset();
  EXPECT_EQ(region.mergeRoot, 0);
  EXPECT_EQ(region.score, 0.0);
  EXPECT_EQ(region.regionNumber, 0);
  // The cleared index is -1, not 0, since 0 would be a valid array position.
  EXPECT_EQ(region.candidatePairIndex, -1);
  EXPECT_EQ(region.parameters, nullptr);
  EXPECT_STREQ(region.name, "b");
  EXPECT_EQ(region.face.area, 12);
  EXPECT_NE(region.lvqInput.cube, nullptr);
}

TEST(RE_SkinRegionTest, FreshRecordPrintsNoPair) {
  RE_SkinRegion region;
  std::ostringstream out;
  region.Print(out);
  const std::string text = out.str();
  // The searched strings include the column padding, so a changed field width fails here too.
  EXPECT_NE(text.find("\n CandidatePairIndex      -1"), std::string::npos) << text;
  EXPECT_NE(text.find("\n Region   0 Confirmed 0 Level 0 Rank      0 Last      0 Next      0"), std::string::npos);
  EXPECT_NE(text.find("\n SameAs    0 MergeWith    0"), std::string::npos);
  EXPECT_NE(text.find("\n\n Face  Rank      0"), std::string::npos);
}

TEST(RE_SkinRegionTest, CubeIndexing) {
  RE_Cube cube;
  // Bounds are inclusive at both ends: -1..2 gives 4 columns, 3..4 gives 2 rows, 0..1 gives 2
  // planes, and values 0..9 give 10 levels.
  ASSERT_TRUE(cube.Create("c", -1, 2, 3, 4, 0, 1, 0.0, 9.0));
  EXPECT_EQ(cube.nx, 4);
  EXPECT_EQ(cube.ny, 2);
  EXPECT_EQ(cube.nz, 2);
  EXPECT_EQ(cube.levels, 10);
  cube.At(-1, 3, 0) = 1;
  cube.At(2, 4, 1) = 2;
  EXPECT_EQ(cube.data[0], 1);
  // The upper corner (2, 4, 1) lands on the last of 4 * 2 * 2 = 16 cells, index 15.
  EXPECT_EQ(cube.data[4 * 2 * 2 - 1], 2);
  RE_Cube empty;
  // An x range of 3 to 2 holds nothing, so Create reports failure.
  EXPECT_FALSE(empty.Create("e", 3, 2, 0, 0, 0, 0, 0.0, 0.0));
}

TEST(RE_SkinRegionTest, FaceSeenByTheCandidateScan) {
  auto set = faceParameters();
  RE_SkinRegion region;
  ASSERT_EQ(region.Initialize(set.get(), "v", 10, 10, 1, 0), 0);
  region.face.map = 2, region.face.label = 5, region.face.yhs[1] = 120;
  RE_FaceView view(region.face);
  RE_CandidateFace &scan = view;
  EXPECT_EQ(scan.Face_Map(), 2);
  EXPECT_STREQ(scan.Region_Name(), "map_2_label_5");
  EXPECT_EQ(scan.Face_Yhs()[1], 120);
  RE_Candidate list[3];
  for (int i = 0; i < 3; ++i) list[i].Bind(set.get()), list[i].score1 = 0.1 * (i + 1);
  // Only the accepted ones are taken.
  ASSERT_EQ(scan.Set_Candidates(list, 2, nullptr), 0);
  EXPECT_EQ(region.face.candidateCount, 2);
  // Scores went in as 0.1, 0.2, 0.3; the count of 2 drops the third, and the rest are stored
  // highest first.
  EXPECT_EQ(region.face.candidates[0].score1, 0.2);
  EXPECT_EQ(region.face.candidates[1].score1, 0.1);
}

TEST(RE_SkinRegionTest, EyePairSearchHandOver) {
  auto set = faceParameters();
  RE_SkinRegion region;
  ASSERT_EQ(region.Initialize(set.get(), "e", 10, 10, 1, 0), 0);
  RE_Candidate list[2];
  list[0].Bind(set.get()), list[1].Bind(set.get());
  // This Set_Candidates call passes no count, so the face's own count is set beforehand.
  region.face.candidateCount = 2;
  ASSERT_EQ(region.face.Set_Candidates(list, nullptr), 0);
  region.face.prescale = 0.5;
  RE_EyeRegion searched = region.To_Eye_Region();
  // The same pointer, so the search works on the face's candidates and not on duplicates.
  EXPECT_EQ(searched.candidates, region.face.candidates);
  EXPECT_EQ(searched.candidateCount, 2);
  EXPECT_EQ(searched.prescale, 0.5);
  EXPECT_EQ(searched.candidatePairIndex, -1);
  searched.noPairs = 3;
  searched.candidatePairIndex = 1;
  searched.pair.score = 0.75;
  searched.interEyeDistance = 42;
  region.Take_Eye_Region(searched);
  EXPECT_EQ(region.noPairs, 3);
  EXPECT_EQ(region.candidatePairIndex, 1);
  EXPECT_EQ(region.interEyeDistance, 42);
  // Runs after Take_Eye_Region, which brings over the pair whose 0.75 becomes the region's score.
  region.Take_Pair_Score();
  EXPECT_EQ(region.score, 0.75);
}

}  // namespace
