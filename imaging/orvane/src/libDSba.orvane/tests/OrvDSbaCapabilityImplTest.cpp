// The digital scene balance's analysis on small pictures: the pax image's
// size and edges, the set chosen by "strangeLight", the layouts read alike,
// refusals of pictures and tables it cannot use, and the arithmetic of the
// preference, the shifts and the exported offset tables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DSbaFixture.h"
#include "OrvDSbaCapabilityImpl.h"
#include "OrvLut.h"
#include "orvNoError.h"

namespace orv_dsba_capability_impl_test {

using dsba_fixture::dsbaText;
using dsba_fixture::Picture;

// Adds an analysis step to the shared engine; tests call installWith first, as the implementation
// finds its parameters in what was installed.
class OrvDSbaCapabilityImplTest : public dsba_fixture::DSbaFixture {
 protected:
  // The analysis of `picture` by a new implementation of the scene.
  OrvErrorPtr analyzed(OrvDSbaCapabilityImpl &impl, const Picture &picture) {
    // A failed construction is reported here on its own, so that it is not mistaken for a refusal
    // by the analysis.
    EXPECT_TRUE(impl.getError() == orvNoError);
    return impl.analyze(frame, picture.data);
  }
};

// A picture without contrast is the limiting case of the edge search: no paxel passes the
// threshold, and the balance must still come out as the picture's own level.
TEST_F(OrvDSbaCapabilityImplTest, AFlatPictureIsAllEdgeAndItsLevelIsTheNeutral) {
  installWith(dsbaText(1));
  OrvDSbaCapabilityImpl impl(frame);
  Picture picture(300, 200, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int, int, int) { return 1000; });
  const OrvErrorPtr error = analyzed(impl, picture);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // The pax image keeps the picture's 3:2 shape: 24 rows from dsba_pax_size and 24 * 300 / 200 =
  // 36 columns.
  EXPECT_EQ(impl.nPaxCols, 36);
  EXPECT_EQ(impl.nPaxRows, 24);
  // The edge count stays 0 although the mask below is full, so the count tells real edges from
  // this fallback.
  EXPECT_EQ(impl.m_efreq, 0);
  for (std::int32_t i = 0; i < impl.nPaxRows; ++i)
    for (std::int32_t j = 0; j < impl.nPaxCols; ++j) ASSERT_EQ(impl.pax(OrvDSbaCapabilityImpl::kMask, i, j), 1);
  EXPECT_EQ(impl.m_ave[OrvDSbaCapabilityImpl::kNeu], 1000);
  EXPECT_EQ(impl.m_edgestripMax[3], 1000);
  // Grey input has equal bands, so the whole balance lies on the neutral axis and the other two
  // are exactly 0.
  EXPECT_DOUBLE_EQ(impl.m_neu, 1000.0);
  EXPECT_DOUBLE_EQ(impl.m_gm, 0.0);
  EXPECT_DOUBLE_EQ(impl.m_ill, 0.0);
}

TEST_F(OrvDSbaCapabilityImplTest, TheAxesOfAPaxelShiftNegativesArithmetically) {
  installWith(dsbaText(1));
  OrvDSbaCapabilityImpl impl(frame);
  // red 103, green 100, blue 98: neu 100, gm (200 - 201) >> 2 = -1,
  // ill (98 - 103) >> 1 = -3.
  Picture picture(48, 48, ORV_BAND_INTERLEAVED);
  // The bands are chosen so that both differences are negative and not multiples of their
  // divisors. A truncating division would give -1 / 4 = 0 and -5 / 2 = -2, where the shifts round
  // down to -1 and -3.
  picture.fill([](int, int, int band) { return band == 0 ? 103 : band == 1 ? 100 : 98; });
  ASSERT_TRUE(analyzed(impl, picture) == orvNoError);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kNeu, 3, 3), 100);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kGm, 3, 3), -1);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kIll, 3, 3), -3);
  EXPECT_EQ(impl.m_min[OrvDSbaCapabilityImpl::kIll], -3);
}

// Each paxel covers 10 x 10 pixels here, so the step at x = 120 falls exactly between paxel
// columns 11 and 12 and no paxel mixes the two levels.
TEST_F(OrvDSbaCapabilityImplTest, EdgesAreMarkedWhereTheNeighbourhoodSpansTheThreshold) {
  installWith(dsbaText(1));
  OrvDSbaCapabilityImpl impl(frame);
  // A bright right half: the columns beside the step are edges.
  Picture picture(240, 240, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int x, int, int) { return x < 120 ? 500 : 1500; });
  ASSERT_TRUE(analyzed(impl, picture) == orvNoError);
  // Two columns of edges over 22 rows: the outermost rows of the 24 have no full neighbourhood and
  // are not marked, as the check of row 0 below confirms.
  EXPECT_EQ(impl.m_efreq, 2 * 22);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kMask, 5, 11), 1);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kMask, 5, 12), 1);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kMask, 5, 3), 0);
  EXPECT_EQ(impl.pax(OrvDSbaCapabilityImpl::kMask, 0, 11), 0);
  // Every strip's edges reach 1500; the edge mean weighs both sides alike.
  EXPECT_DOUBLE_EQ(impl.m_SvalueRaw, 1500.0);
  // Half the edge paxels are 500 and half 1500, hence (500 + 1500) / 2.
  EXPECT_NEAR(impl.m_EvalueRaw, 1000.0, 1e-9);
}

TEST_F(OrvDSbaCapabilityImplTest, LayoutsAndPaddingGiveTheSamePaxImage) {
  installWith(dsbaText(1));
  // The weights make columns, rows and bands contribute differently, so a reader that swaps them
  // yields another pax image. The largest value is 59 * 7 + 39 * 13 + 2 * 101 = 1122, so the
  // modulo does not fold anything at this size.
  const auto sample = [](int x, int y, int band) { return (x * 7 + y * 13 + band * 101) % 4096; };
  std::vector<std::int16_t> first;
  for (const auto layout : {ORV_PIXEL_INTERLEAVED, ORV_BAND_INTERLEAVED, ORV_LINE_INTERLEAVED})
    for (const std::int32_t padding : {0, 5}) {
      OrvDSbaCapabilityImpl impl(frame);
      Picture picture(60, 40, layout, padding);
      picture.fill(sample);
      ASSERT_TRUE(analyzed(impl, picture) == orvNoError);
      // The first combination, pixel-interleaved without padding, becomes the reference that the
      // other five must equal.
      if (first.empty()) first = impl.paxImage;
      EXPECT_EQ(impl.paxImage, first) << layout << " " << padding;
    }
}

TEST_F(OrvDSbaCapabilityImplTest, PicturesItCannotUseAreRefused) {
  installWith(dsbaText(1));
  // 20 columns are fewer than the pax size of 24, although the 200 rows would be enough.
  Picture narrow(20, 200, ORV_PIXEL_INTERLEAVED);
  Picture twoBands(100, 100, ORV_PIXEL_INTERLEAVED, 0, 2);
  Picture empty(100, 100, ORV_PIXEL_INTERLEAVED);
  // Takes the buffer away from an otherwise acceptable picture, so the null pointer is the one
  // reason left to refuse it.
  empty.data.image = nullptr;
  // The rows hold references, so the three pictures must be declared before the table and outlive
  // it.
  const struct {
    const Picture &picture;
    std::uint32_t code;
    const char *message;
  } cases[] = {{narrow, 104, "Either column or row size is less than PaxSize."},
               {twoBands, 104, "The image must have three bands."},
               {empty, 105, "Image buffer is empty."}};
  for (const auto &c : cases) {
    OrvDSbaCapabilityImpl impl(frame);
    const OrvErrorPtr error = analyzed(impl, c.picture);
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_NE(messageOf(error).find(c.message), std::string::npos) << messageOf(error);
    // A refused picture leaves no partly built pax image behind.
    EXPECT_TRUE(impl.paxImage.empty());
  }
}

TEST_F(OrvDSbaCapabilityImplTest, PaxCountsThatWouldWrapAreRefused) {
  // The extra line comes after the file's own dsba_pax_size = 24 and replaces it. A 400 x 200
  // picture then asks for 400 * 200 = 80000 paxels, well over the limit of 32767, which is the
  // largest signed 16-bit number.
  installWith(dsbaText(1, {}, "dsba_pax_size = 200\n"));
  OrvDSbaCapabilityImpl impl(frame);
  Picture picture(400, 200, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int, int, int) { return 10; });
  const OrvErrorPtr error = analyzed(impl, picture);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 104u);
  EXPECT_NE(messageOf(error).find("The pax image must hold 1 to 32767 paxels."), std::string::npos);
}

TEST_F(OrvDSbaCapabilityImplTest, AShortForwardTableIsRefused) {
  // Overwrites the identity table from SetUp. This must come before installWith, whose
  // initialisation is what loads the common files.
  dir.write("install/dataPathItems/common/common-sraFwdLut-metric-default.lut",
            "SRA_NUM_FORWARDLUT = 3\nSRA_FORWARDLUT = 0\n1\n2\n");
  installWith(dsbaText(1));
  OrvDSbaCapabilityImpl impl(frame);
  Picture picture(48, 48, ORV_PIXEL_INTERLEAVED);
  // A code of 4000 would index far beyond the three entries, so the table's length has to be
  // checked before it is used.
  picture.fill([](int, int, int) { return 4000; });
  const OrvErrorPtr error = analyzed(impl, picture);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(messageOf(error).find("holds 3 entries; 4096 are needed."), std::string::npos);
}

TEST_F(OrvDSbaCapabilityImplTest, StrangeLightChoosesTheLastSet) {
  // One edge coefficient per set, so the value found after the analysis reveals which set was
  // chosen: 0.1 * (set + 1).
  installWith(dsbaText(3, {{"dsba_edge_coef", "0.1 0.2 0.3"}}));
  Picture picture(48, 48, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int, int, int) { return 700; });
  const std::uint8_t yes = 1, no = 0;
  const struct {
    const std::uint8_t *value;
    int set;
  } cases[] = {{nullptr, 0}, {&yes, 2}, {&no, 0}};
  for (const auto &c : cases) {
    if (c.value != nullptr) setContext("strangeLight", 1, c.value);
    OrvDSbaCapabilityImpl impl(frame);
    ASSERT_TRUE(analyzed(impl, picture) == orvNoError);
    EXPECT_EQ(impl.m_pDSbaParams->M_SELECTED_SET, c.set);
    EXPECT_DOUBLE_EQ(impl.m_pDSbaParams->DSBA_EDGE_COEF, 0.1 * (c.set + 1));
    // Clearing returns the index to -1, the same value that marks parameters with no selection
    // made.
    impl.clearSelectedSet();
    EXPECT_EQ(impl.m_pDSbaParams->M_SELECTED_SET, -1);
  }
  // The flag is one byte wide; the same name stored with two bytes fails the analysis instead of
  // being read in part.
  const std::int16_t twoBytes = 1;
  setContext("strangeLight", 2, &twoBytes);
  OrvDSbaCapabilityImpl impl(frame);
  EXPECT_FALSE(analyzed(impl, picture) == orvNoError);
}

TEST_F(OrvDSbaCapabilityImplTest, NoLoadedSetFailsTheAnalysis) {
  // A count of 0 writes no vectors at all. Such a file still installs, and the lack of a set shows
  // up when the analysis tries to select one.
  installWith(dsbaText(0));
  OrvDSbaCapabilityImpl impl(frame);
  Picture picture(48, 48, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int, int, int) { return 700; });
  const OrvErrorPtr error = analyzed(impl, picture);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvDSbaCapabilityImpl::analyze: The index can not be set.");
}

TEST_F(OrvDSbaCapabilityImplTest, AnUninstalledFolderGivesNoFile) {
  // SetUp wrote the mapping to disk, but initialize was not called, so the lookup for the scene
  // finds no parameter file.
  OrvDSbaCapabilityImpl impl(frame);
  Picture picture(48, 48, ORV_PIXEL_INTERLEAVED);
  const OrvErrorPtr error = analyzed(impl, picture);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Can't get DSBA DPI matching scene context"), std::string::npos);
}

// An implementation of the scene with hand-set tuning, no analysis run.
class OrvDSbaArithmeticTest : public dsba_fixture::DSbaFixture {
 protected:
  // The constraints are set so wide that the clamp around the grey point has no effect, which
  // leaves each test free to narrow them or to look at the unclamped arithmetic. The other tuning
  // values keep their defaults unless a test sets them.
  void SetUp() override {
    DSbaFixture::SetUp();
    impl = std::make_unique<OrvDSbaCapabilityImpl>(frame);
    ASSERT_TRUE(impl->getError() == orvNoError);
    p().DSBA_NEU_BUTTON = 1;
    p().DSBA_NEU_OVER_CONSTRAINT = 1e6;
    p().DSBA_NEU_UNDER_CONSTRAINT = -1e6;
  }
  // A reference into the implementation's own record, so an assignment through it affects the next
  // call.
  OrvDSbaParams &p() { return *impl->m_pDSbaParams; }
  // Unpacks the exported table into three consecutive runs of 4096 entries, one per band. Anything
  // unexpected in the pack, its operand or its table yields an empty vector, so callers check the
  // size before indexing.
  std::vector<std::int16_t> exported() {
    OrvCapabilityParameterPackPtr pack;
    EXPECT_TRUE(impl->exportPack(pack) == orvNoError);
    if (!pack || pack->getName() != "dsba" || pack->getNumberOfOperands() != 1) return {};
    OrvOperandPtr operand;
    if (pack->getNthOperand(0, operand) != orvNoError) return {};
    auto *table = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
    if (table == nullptr || table->getType() != 806 || table->getName() != "dsba" || table->rows != 4096 ||
        table->columns != 3)
      return {};
    std::vector<std::int16_t> values(3 * 4096);
    table->copyData(values.data());
    return values;
  }
  // Made for the scene by SetUp.
  std::unique_ptr<OrvDSbaCapabilityImpl> impl;
};

// The offsets alone contribute a mean of (10 + 20 + 60) / 3 = 30, a second axis of (2 * 20 - 10 -
// 60) / 4 = -7.5 and a third of (60 - 10) / 2 = 25; these are the leading terms of the expected
// values.
TEST_F(OrvDSbaArithmeticTest, ThePreferenceFollowsItsSlopesAndOffsets) {
  p().SRA_GRAY_POINT = 1000;
  p().DSBA_RED_FPA = 10, p().DSBA_GREEN_FPA = 20, p().DSBA_BLUE_FPA = 60;
  p().DSBA_RED_NEU = 1, p().DSBA_GREEN_NEU = 2, p().DSBA_BLUE_NEU = 3;
  p().DSBA_RED_NEO = 0.5, p().DSBA_GREEN_NEO = 0.5, p().DSBA_BLUE_NEO = 2;
  p().DSBA_CMM = 0.5;
  // Below the grey point the NEU slopes: mean 2, sgm 0, sill 1/2.44949; at
  // and above it the NEO slopes: mean 1, sgm -0.5 / 1.414214, sill 1.5 / 2.44949.
  const struct {
    double n, m, i, preferredN, preferredM, preferredI;
  } cases[] = {
      {900.7, 7.9, -3.9, 30 + 2 * -99 + 1000, -7.5 + 0.5 * 7, 25 + 0.5 * -3 + -99 * 0.4082482475943972},
      {1200.2, -8.6, 4.2, 30 + 1 * 200 + 1000, -7.5 + 0.5 * -8 + -0.5 * 0.7071065623731627 * 200,
       25 + 0.5 * 4 + 1.5 * 0.4082482475943972 * 200},
  };
  for (const auto &c : cases) {
    double n = 0, m = 0, i = 0;
    impl->applyPreference(c.n, c.m, c.i, n, m, i);
    EXPECT_NEAR(n, c.preferredN, 1e-9);
    EXPECT_NEAR(m, c.preferredM, 1e-9);
    EXPECT_NEAR(i, c.preferredI, 1e-9);
  }
}

// The button scales both constraints, so the allowed range is 2000 + 10 * -3 = 1970 to 2000 + 10 *
// 4 = 2040.
TEST_F(OrvDSbaArithmeticTest, TheNeutralIsClampedAroundTheGreyPoint) {
  p().SRA_GRAY_POINT = 2000;
  p().DSBA_NEU_BUTTON = 10;
  p().DSBA_NEU_UNDER_CONSTRAINT = -3;
  p().DSBA_NEU_OVER_CONSTRAINT = 4;
  // Slopes of 1 on both sides of the grey point make the preference return the balance unchanged,
  // so any difference comes from the clamp.
  p().DSBA_RED_NEU = p().DSBA_GREEN_NEU = p().DSBA_BLUE_NEU = 1;
  p().DSBA_RED_NEO = p().DSBA_GREEN_NEO = p().DSBA_BLUE_NEO = 1;
  const struct {
    double balance, constrained, preferred;
  } cases[] = {{1900, 1970, 1900}, {2100, 2040, 2100}, {2010, 2010, 2010}};
  for (const auto &c : cases) {
    impl->m_neu = c.balance;
    double n = 0, m = 0, i = 0;
    impl->getConstrainedBalance(n, m, i);
    EXPECT_DOUBLE_EQ(n, c.constrained);
    // The preferred neutral is kept as it was before clamping, so 1900 remains visible here while
    // the caller receives 1970.
    EXPECT_DOUBLE_EQ(impl->m_postPrefNeu, c.preferred);
  }
}

TEST_F(OrvDSbaArithmeticTest, TheBlueShiftTakesItsSumAsSixteenBits) {
  // N' = -29999.5 (grey point 1, slopes 0.5 below it), M' = 0, I' = 40000:
  // D = 30000.5 and f = 40000, whose 16-bit value -25536 makes blue
  // t(30000.5 + 25536) = 55536, stored as -10000 (the plain sum would give
  // t(-9999.5) = -9999); red t(70000.5) is stored as 4464.
  p().SRA_GRAY_POINT = 1;
  p().DSBA_RED_NEU = p().DSBA_GREEN_NEU = p().DSBA_BLUE_NEU = 0.5;
  // Mean -30000, second axis (-60000 + 70000 - 10000) / 4 = 0 and third axis (10000 + 70000) / 2 =
  // 40000 give the M' and I' above. The zero balance lies 1 below the grey point, which adds 0.5 *
  // -1 and the grey point 1 to the mean.
  p().DSBA_RED_FPA = -70000;
  p().DSBA_GREEN_FPA = -30000;
  p().DSBA_BLUE_FPA = 10000;
  std::int16_t shifts[3] = {};
  ASSERT_TRUE(impl->getShifts(shifts) == orvNoError);
  EXPECT_EQ(shifts[0], 4464);
  EXPECT_EQ(shifts[1], 30000);
  EXPECT_EQ(shifts[2], -10000);
  // The implementation also keeps the shifts it hands out, in their stored 16-bit form.
  EXPECT_EQ(impl->dsbaShifts[2], -10000);
}

// With zero slopes and offsets the preferred level is the grey point itself, so a range that
// excludes it forces a shift. Constraints 5 and 10 lift the level to 2005 and give 2000 - 2005 =
// -5; constraints -10 and -5 lower it to 1995 and give 5.
TEST_F(OrvDSbaArithmeticTest, ShiftsMakeClampedOffsetTables) {
  p().SRA_GRAY_POINT = 2000;
  const struct {
    double under, over;
    std::int16_t shift;
  } cases[] = {{5, 10, -5}, {-10, -5, 5}};
  for (const auto &c : cases) {
    p().DSBA_NEU_UNDER_CONSTRAINT = c.under;
    p().DSBA_NEU_OVER_CONSTRAINT = c.over;
    const std::vector<std::int16_t> tables = exported();
    ASSERT_EQ(tables.size(), 3u * 4096);
    for (int band = 0; band < 3; ++band) {
      const std::int16_t *entries = tables.data() + band * 4096;
      for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(entries[i], std::min(4095, std::max(0, i + c.shift))) << band << " " << i;
    }
  }
}

TEST_F(OrvDSbaArithmeticTest, TheDumpShowsTheRecordWithoutAPaxImage) {
  std::ostringstream dump;
  impl->print(dump);
  // Searching backwards from position 0 can match at the very start alone, so this tests a prefix.
  EXPECT_EQ(dump.str().rfind("OrvDSbaCapabilityImpl:\nOrvDSbaParams:\n", 0), 0u);
  EXPECT_NE(dump.str().find("  nPaxCols      = 0\n"), std::string::npos);
  // The starting minimum is one above the largest signed 16-bit number, so it cannot be mistaken
  // for a measured one.
  EXPECT_NE(dump.str().find("  m_min         = 32768 32768 32768 32768 32768 32768\n"), std::string::npos);
  EXPECT_NE(dump.str().find("  mask  band = NULL\n"), std::string::npos);
}

}  // namespace orv_dsba_capability_impl_test
