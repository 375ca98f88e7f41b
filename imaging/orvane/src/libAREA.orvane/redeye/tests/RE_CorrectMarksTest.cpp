/*
 * Checks what a corrector leaves for people to look at: crosses and rectangles drawn into the
 * picture, the printed summary with its pixel list file, and the names of the debug files. Marked
 * binds two correctors to one picture, and Summary adds a temporary folder and a candidate filled
 * in by hand. Most tests set centres, windows and lists directly instead of growing a defect, so
 * the expected pixels and text can be worked out on paper. Only the debug file test runs
 * Locate_Defect and Grow_Defect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Marks.h"
#include "RE_Parameters.h"
#include "temp_dir.h"

namespace {

using namespace re_correct_fixtures;

// Both correctors point at members of the same object, so it must not be moved once built. They
// share picture, region and parameters but have a candidate each, as the two eyes of a pair do.
template <class T>
struct Marked {
  std::unique_ptr<JImage<T>> picture;
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  RE_Candidate candidates[2];
  RE_SkinRegion region = skinRegion();
  RE_Correct<T> first, second;

  Marked(int width, int height, T value) {
    picture.reset(JImage<T>::create("marks", width, height, 3, 255));
    picture->fill(value);
    first.Set_Defect(picture.get(), &candidates[0], &region, set.get());
    second.Set_Defect(picture.get(), &candidates[1], &region, set.get());
  }
  // Looks at plane 1 only, so a test's first colour has to differ from the fill value for its
  // marks to be counted.
  int changed(T value) const {
    int n = 0;
    for (int y = 1; y <= picture->height; ++y)
      for (int x = 1; x <= picture->width; ++x) n += picture->at(x, y, 1) != value ? 1 : 0;
    return n;
  }
};

// The centre (30.9, 20.7) is cut to (30, 20), and each arm runs from 18 before it to 17 after it,
// so x goes from 12 to 47 and 48 is untouched. Colours of -1 invert instead of painting.
TEST(RE_CorrectMarkTest, DefaultCrossAtTheTruncatedCentreInverts) {
  Marked<std::uint8_t> m(60, 50, 40);
  m.candidates[0].center[0] = 30.9;
  m.candidates[0].center[1] = 20.7;
  m.first.Mark_Defect(18, 1, -1, -1, -1);
  // ~40 is computed as an int and gives -41; the cast brings it back to the 8-bit value 215.
  const std::uint8_t inverted = static_cast<std::uint8_t>(~40);
  EXPECT_EQ(m.picture->at(30, 20, 1), 40);  // centre inverted twice
  EXPECT_EQ(m.picture->at(12, 20, 2), inverted);
  EXPECT_EQ(m.picture->at(47, 20, 3), inverted);
  EXPECT_EQ(m.picture->at(48, 20, 1), 40);
  EXPECT_EQ(m.picture->at(30, 2, 1), inverted);
  EXPECT_EQ(m.picture->at(31, 21, 1), 40);
  // Each arm is 36 pixels long and loses the centre, which both arms invert back to 40: 70 pixels
  // remain changed.
  EXPECT_EQ(m.changed(40), 2 * 36 - 2);
}

TEST(RE_CorrectMarkTest, PaintedThickCrossOnASixteenBitPicture) {
  Marked<std::int16_t> m(40, 40, 0);
  m.candidates[0].center[0] = 10.2;
  m.candidates[0].center[1] = 12.0;
  m.first.Mark_Defect(4, 3, 4000, 200, 7);
  // Thickness 3 spreads one pixel to either side of the centre (10, 12): rows 11 to 13 and columns
  // 9 to 11. The arms cover x 6 to 13 and y 8 to 15.
  EXPECT_EQ(m.picture->at(6, 11, 1), 4000);  // band 3 rows wide
  EXPECT_EQ(m.picture->at(13, 13, 2), 200);
  EXPECT_EQ(m.picture->at(11, 8, 3), 7);
  EXPECT_EQ(m.picture->at(14, 12, 1), 0);
  // Two bands of 3 x 8 share a 3 x 3 middle. Painting it twice changes nothing, so it counts once:
  // 48 - 9 = 39.
  EXPECT_EQ(m.changed(0), 2 * 3 * 8 - 9);
  // Nothing bound: nothing drawn.
  RE_Correct<std::int16_t> unbound;
  // Passes as long as the call returns, since there is no picture to compare.
  unbound.Mark_Defect(4, 3, 4000, 200, 7);
}

// Mode 1 takes no separate length: thickness 3 also serves as the arm length, so around x 10 the
// band covers 7 to 12.
TEST(RE_CorrectMarkTest, PairCrossesAreAsLongAsTheyAreThick) {
  Marked<std::uint8_t> m(60, 30, 0);
  m.candidates[0].center[0] = 10.5;
  m.candidates[0].center[1] = 10.0;
  m.candidates[1].center[0] = 40.0;
  m.candidates[1].center[1] = 15.9;
  Mark_Defect_Pair(m.first, m.second, 1, 3, 250, 5, 6);
  const int centres[2][2] = {{10, 10}, {40, 15}};
  for (const auto &c : centres) {
    EXPECT_EQ(m.picture->at(c[0] - 3, c[1], 1), 250);
    EXPECT_EQ(m.picture->at(c[0] + 2, c[1] + 1, 2), 5);
    EXPECT_EQ(m.picture->at(c[0] + 3, c[1], 1), 0);
    EXPECT_EQ(m.picture->at(c[0] - 1, c[1] - 3, 3), 6);
    EXPECT_EQ(m.picture->at(c[0], c[1] + 3, 1), 0);
  }
  // Each cross has two bands of 3 x 6 less the shared 9, which is 27 pixels, and 54 for the pair.
  EXPECT_EQ(m.changed(0), 2 * (2 * 3 * 6 - 9));
}

TEST(RE_CorrectMarkTest, PairRectangleSurroundsBothWindowsOnTheFirstPicture) {
  Marked<std::uint8_t> m(60, 30, 0);
  // The windows are set by hand, as Locate_Defect has not run. The second starts higher and
  // reaches further right, so the rectangle must take its edges from both.
  m.first.windowX = 5;
  m.first.windowY = 6;
  m.first.windowWidth = m.first.windowHeight = 10;
  m.second.windowX = 30;
  m.second.windowY = 4;
  m.second.windowWidth = m.second.windowHeight = 12;
  // The default cross colour -1 paints all bits: a rectangle inverts only
  // on 0, 0, 0.
  Mark_Defect_Pair(m.first, m.second, 2, 1, -1, -1, -1);
  // x 5, y 4, right 42, bottom 16: an outline from (5, 4) to (43, 17).
  EXPECT_EQ(m.picture->at(5, 4, 1), 255);
  // Left and top are the smaller starts, 5 and 4. Start plus width gives 15 and 42, start plus
  // height 16 and 16; the outline runs one pixel past the larger ones, at x 43 and y 17.
  EXPECT_EQ(m.picture->at(43, 17, 2), 255);
  EXPECT_EQ(m.picture->at(43, 10, 3), 255);
  EXPECT_EQ(m.picture->at(20, 17, 1), 255);
  EXPECT_EQ(m.picture->at(44, 10, 1), 0);
  EXPECT_EQ(m.picture->at(20, 18, 1), 0);
  EXPECT_EQ(m.picture->at(20, 10, 1), 0);
  // The horizontal sides take all 39 columns, corners included, which leaves 12 of the 14 rows for
  // each vertical side: 102 pixels.
  EXPECT_EQ(m.changed(0), 2 * 39 + 2 * 12);
}

// Centres and windows are valid for both known modes, so an untouched picture can only be due to
// the mode.
TEST(RE_CorrectMarkTest, OtherModesDrawNothing) {
  for (std::int32_t mode : {0, 3, -1}) {
    Marked<std::uint8_t> m(30, 30, 9);
    m.candidates[0].center[0] = m.candidates[0].center[1] = 10;
    m.first.windowX = m.first.windowY = 2;
    m.first.windowWidth = m.first.windowHeight = 8;
    m.second.windowX = m.second.windowY = 12;
    m.second.windowWidth = m.second.windowHeight = 8;
    Mark_Defect_Pair(m.first, m.second, mode, 1, 100, 100, 100);
    EXPECT_EQ(m.changed(9), 0) << mode;
  }
}

// Binary mode keeps line ends as they were written, so the comparison is byte for byte.
std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A corrected defect on a 150 x 75 picture found at 100 x 50: the seed
// (33, 17) lies at 49.5, 25.5 in the picture, rounded away from zero.
struct Summary {
  korvel::testing::TempDir dir;
  Marked<std::uint8_t> m{150, 75, 0};

  Summary() {
    setTmpDir(*m.set, dir.path().string());
    RE_Candidate &c = m.candidates[0];
    c.detectionImageSize[0] = 100;
    c.detectionImageSize[1] = 50;
    c.seed[0] = 33;
    c.seed[1] = 17;
    c.number = 1;
    c.score1 = 0.5;
    c.noRedeyePixels = 2;
    c.maxRedeyePixels = 40;
    EXPECT_EQ(c.pixelList.Resize(1, 2, 3), 0);
    // The first index of pixelList is the coordinate and the second the pixel. Each row here
    // therefore holds one coordinate of both pixels: the first pixel is at (12, 7), the second at
    // (13, 8).
    const int list[3][2] = {{12, 13}, {7, 8}, {1, 2}};
    for (int row = 1; row <= 3; ++row)
      for (int k = 1; k <= 2; ++k) c.pixelList.At(row, k) = list[row - 1][k - 1];
    m.region.regionNumber = 3;
    m.region.score = 0.25;
  }
  static std::string text(const std::string &file) {
    // The width is a minimum: a shorter path is padded on the left to 40 characters, a longer one
    // is kept whole, and an empty one becomes 40 blanks.
    std::ostringstream width40;
    width40.width(40);
    width40 << file;
    return "\n\n Defect found in REGION_NUMBER      3 CANDIDATE_NUMBER       1"
           "\n DEFECT_LOCATION        50       26 DEFECT_SCORE       0.5 RESULTS_SCORE      0.25"
           "\n\n Defect pixel locations saved in file: " +
           width40.str() + "\n\n NUMBER_REDEYE_PIXELS      2\n\n MAX_REDEYE_PIXELS     40";
  }
};

// An empty and a null picture name both drop the prefix along with its hyphen. In the last case
// the slash becomes an underscore while the dots stay, so the name has no folder part left.
TEST(RE_CorrectSummaryTest, LinesAndPixelListFileNamedAfterThePicture) {
  struct Case {
    const char *name, *file;
  } cases[] = {
      {"scan 7", "scan 7-redeye_region_3_candidate_1_member.list"},
      {"", "redeye_region_3_candidate_1_member.list"},
      {nullptr, "redeye_region_3_candidate_1_member.list"},
      // A name from outside cannot lead the file out of the folder.
      {"../up", ".._up-redeye_region_3_candidate_1_member.list"},
  };
  for (const Case &c : cases) {
    Summary s;
    std::ostringstream out;
    EXPECT_EQ(s.m.first.Print_Summary(out, c.name), 0) << c.file;
    const std::filesystem::path file = s.dir.path() / c.file;
    EXPECT_EQ(out.str(), Summary::text(file.string())) << c.file;
    // The list is saved with pixels as rows and coordinates as columns, both numbered from 1.
    EXPECT_EQ(readFile(file),
              "         1         2         3"
              "\n          1             12              7              1"
              "\n          2             13              8              2")
        << c.file;
  }
}

TEST(RE_CorrectSummaryTest, ListThatCannotBeSavedIsReportedAfterTheLines) {
  Summary s;
  // The folder is never created, so opening the list file fails while the path can still be
  // printed.
  setTmpDir(*s.m.set, (s.dir.path() / "missing").string());
  std::ostringstream out;
  EXPECT_EQ(s.m.first.Print_Summary(out, "scan"), -1);
  EXPECT_EQ(out.str(), Summary::text((s.dir.path() / "missing" / "scan-redeye_region_3_candidate_1_member.list").string()));
  // No debug folder at all: an empty name, nothing saved.
  delete[] s.m.set->TmpDirName;
  // The array has just been freed, so the pointer must be cleared before Print_Summary reads it
  // again.
  s.m.set->TmpDirName = nullptr;
  // Empties the stream, so the next comparison sees the output of one call only.
  out.str("");
  EXPECT_EQ(s.m.first.Print_Summary(out, "scan"), -1);
  EXPECT_EQ(out.str(), Summary::text(""));
  // Nothing bound: nothing written.
  RE_Correct<std::uint8_t> unbound;
  out.str("");
  EXPECT_EQ(unbound.Print_Summary(out, "scan"), -1);
  EXPECT_EQ(out.str(), "");
}

// The files a debugging correction leaves name the picture, the skin
// region's number and its face's region name, and the candidate.
TEST(RE_CorrectDebugFilesTest, NamedAfterTheRegionAndItsFace) {
  korvel::testing::TempDir dir;
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  // Debug is off in the shared parameter set; the files appear only once it is switched on.
  set->Debug = 1;
  setTmpDir(*set, dir.path().string());
  std::unique_ptr<JImage16> picture = re_detect_fixtures::rgbImage(40, 40, 128, 128, 128);
  // One red pixel at the seed is enough for Grow_Defect to succeed, with grey all around it.
  re_detect_fixtures::setPixel(*picture, 20, 20, 200, 40, 40);
  RE_Candidate candidate;
  candidate.detectionImageSize[0] = candidate.detectionImageSize[1] = 40;
  candidate.seed[0] = candidate.seed[1] = 20;
  candidate.number = 3;
  RE_SkinRegion region = skinRegion();
  region.interEyeDistance = 20;
  // The numbers 4, 2, 7 and 3 all differ, so a file name that mixes up region, map, label and
  // candidate fails the test.
  region.regionNumber = 4;
  region.face.map = 2;
  region.face.label = 7;
  RE_Correct<std::int16_t> corrector;
  corrector.Set_Defect(picture.get(), &candidate, &region, set.get());
  ASSERT_EQ(corrector.Locate_Defect(), 0);
  ASSERT_EQ(corrector.Grow_Defect(), 0);

  // Directory entries come in no fixed order, so they are compared as a set. Equality also catches
  // a file that should not be there.
  std::set<std::string> written;
  for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
    written.insert(entry.path().filename().string());
  // The grower's own log carries the numbers only once it has been chosen;
  // its first best-area search still writes under region and defect 0.
  EXPECT_EQ(written, (std::set<std::string>{"rgb-defect_4_3.tif", "rgb-correction_before_map_2_label_7_defect_3.tif",
                                            "rgb-correction_grow_mask_map_2_label_7_defect_3.tif",
                                            "rgb-correction_defect_pixels_map_2_label_7_3.lut",
                                            "rgb-correction_region_0_defect_0.dat",
                                            "rgb-correction_region_4_defect_3.dat"}));
}

}  // namespace
