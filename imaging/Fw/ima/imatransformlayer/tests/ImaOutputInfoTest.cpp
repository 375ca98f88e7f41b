// Output descriptions: the default organisation, the set operations and the
// acceptance of organisations.
#include <gtest/gtest.h>

#include "ImaOutputInfo.h"

namespace ima_output_info_test {

const ImaDataType kByte(ImaDataType::UnsignedChar);
const ImaDataType kShort(ImaDataType::Short);
const ImaDataType kFloat(ImaDataType::Float);

// The cast to a reference throws std::bad_cast when the organisation is of another kind, so a test
// fails there instead of reading strides through the wrong type. The result does not own the
// organisation: use it while info still holds it.
const ImaSimpleDataOrg &simple(ImaOutputInfo &info) {
  return dynamic_cast<const ImaSimpleDataOrg &>(*info.getDataOrg());
}

TEST(ImaOutputInfo, StartsEmptyAndMakesTheDefaultOrganisationOnDemand) {
  ImaOutputInfo info;
  EXPECT_FALSE(info.filled);
  EXPECT_EQ(info.status.getCode(), 0u);
  EXPECT_EQ(info.status.getComponent(), "");
  // This null check has to precede the getters below. One of them creates the organisation, which
  // the last check of the test then finds.
  EXPECT_TRUE(info.dataOrg.isNull());
  EXPECT_EQ(info.numBands(), 1);
  EXPECT_EQ(info.getDataType(), kByte);
  EXPECT_EQ(info.getLayout(), PixelInterleaved);
  EXPECT_EQ(info.getDataOrgRect(), ImaRect(0, 0, 128, 128));
  EXPECT_FALSE(info.dataOrg.isNull());
}

TEST(ImaOutputInfo, SetOperationsOnAnEmptyDescription) {
  ImaOutputInfo typed;
  typed.setDataType(kShort);  // three bands
  EXPECT_EQ(typed.numBands(), 3);
  EXPECT_EQ(typed.getDataType(), kShort);
  // Setting the type changes the default band count from 1 to 3 but leaves the default rectangle
  // alone.
  EXPECT_EQ(typed.getDataOrgRect(), ImaRect(0, 0, 128, 128));

  ImaOutputInfo banded;
  banded.setNumBands(4);  // unsigned 8-bit
  EXPECT_EQ(banded.numBands(), 4);
  EXPECT_EQ(banded.getDataType(), kByte);

  ImaOutputInfo placed;
  placed.setRect(ImaRect(-5, 7, 64, 32));
  EXPECT_EQ(placed.getDataOrgRect(), ImaRect(-5, 7, 64, 32));
  EXPECT_EQ(placed.numBands(), 1);
}

TEST(ImaOutputInfo, SetOperationsKeepWhatTheyDoNotChange) {
  ImaOutputInfo info;
  // The image size and the organisation's rectangle are separate: 300 x 200 here survives
  // setDataOrgSize(16, 8) below, and the rectangle ends as 16 x 8.
  info.setSize(300, 200);
  info.setNumBands(2);
  info.setDataType(kFloat);
  info.setLayout(BandInterleaved);
  info.setOrigin(3, 4);
  info.setDataOrgSize(16, 8);
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(info.numBands(), 2);
  EXPECT_EQ(info.getDataType(), kFloat);
  EXPECT_EQ(info.getLayout(), BandInterleaved);
  EXPECT_EQ(info.getDataOrgRect(), ImaRect(3, 4, 16, 8));
  // The band-interleaved strides follow the new size.
  EXPECT_EQ(simple(info).lineStride, 16 * 4);
  // Offsets count bytes: band 1 starts after a full plane of 8 lines of 64 bytes, so at 512.
  EXPECT_EQ(simple(info).bandOffsets[1], 16 * 8 * 4);

  info.setWidth(10);
  info.setHeight(20);
  // The argument has one byte band while info holds two float bands, so a match shows that width
  // and height alone are compared. The swapped 20 x 10 has the same area and still fails.
  EXPECT_TRUE(info.sizeMatches(ImaSimpleDataOrg(10, 20, kByte, 1, PixelInterleaved)));
  EXPECT_FALSE(info.sizeMatches(ImaSimpleDataOrg(20, 10, kByte, 1, PixelInterleaved)));
}

TEST(ImaOutputInfo, CopiesCloneTheOrganisation) {
  ImaOutputInfo info;
  info.setNumBands(3);
  info.setSize(5, 6);
  info.filled = true;
  info.setError(DroskError("IMA", 119, "Here", 1));
  const ImaOutputInfo copy(info);
  // Different pointers with the same layout show a deep copy: the two descriptions do not share
  // one organisation.
  EXPECT_NE(copy.dataOrg.get(), info.dataOrg.get());
  EXPECT_TRUE(copy.dataOrg->isSameLayout(*info.dataOrg, false));
  EXPECT_TRUE(copy.filled);
  EXPECT_EQ(copy.width, 5);
  EXPECT_EQ(copy.height, 6);
  EXPECT_EQ(copy.status.getCode(), 119u);

  ImaOutputInfo assigned;
  // The target has no organisation yet, so this covers assignment onto a null one.
  assigned = info;
  EXPECT_NE(assigned.dataOrg.get(), info.dataOrg.get());
  EXPECT_TRUE(assigned.dataOrg->isSameLayout(*info.dataOrg, false));
  EXPECT_EQ(assigned.status.getCode(), 119u);
}

TEST(ImaOutputInfo, AcceptsEqualOrSimpleOrganisationsOfItsBandsAndType) {
  ImaOutputInfo info;
  // Starting from an empty description gives the three bands that the cases below match or miss.
  info.setDataType(kShort);  // 3 bands, 128 x 128, pixel-interleaved
  struct Case {
    const char *name;
    ImaSimpleDataOrg org;
    bool accepted;
  };
  const Case cases[] = {
      {"equal", ImaSimpleDataOrg(128, 128, kShort, 3, PixelInterleaved), true},
      {"another size and layout", ImaSimpleDataOrg(40, 9, kShort, 3, LineInterleaved), true},
      {"other band count", ImaSimpleDataOrg(128, 128, kShort, 4, PixelInterleaved), false},
      {"other element type", ImaSimpleDataOrg(128, 128, kFloat, 3, PixelInterleaved), false},
  };
  // For simple organisations band count and element type decide: 40 x 9 line-interleaved passes,
  // while a fourth band or float elements at the same 128 x 128 size do not.
  for (const Case &c : cases) EXPECT_EQ(info.accepts(c.org), c.accepted) << c.name;
}

}  // namespace ima_output_info_test
