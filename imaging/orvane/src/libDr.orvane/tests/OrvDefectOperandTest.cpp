// The defect operands' base: its defaults, the empty-label error, copies,
// the region cursor and the rectangle's four fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "OrvDefectOperand.h"
#include "TagPacker.h"
#include "orvNoError.h"

namespace orv_defect_operand_test {

// A defect operand whose group is its rectangles (the shape of the five
// defect operands' groups).
struct RectangleOperand : OrvDefectOperand {
  using OrvDefectOperand::OrvDefectOperand;
  // The copy is made with the copy constructor, so an error in the source goes along with it. The
  // caller receives a bare pointer and has to delete it or hand it to a smart pointer.
  OrvErrorPtr dup(OrvOperand *&copy) override {
    copy = new RectangleOperand(*this);
    return orvNoError;
  }
  // Returns the number of bytes written below the group header, or 0 for failure. The header has
  // to be opened before the fields so that it precedes them in the block, and its byte count is
  // filled in last because the sum is known only then.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 1226);
    if (group == nullptr) return 0;
    std::int32_t sum = 0;
    for (const OrvDefectRegion &region : defectList.regions) {
      const std::int32_t written = storeRectangle(packer, region.rectangle);
      // One rectangle that cannot be stored gives up the whole group, so no partial count is ever
      // set.
      if (written <= 0) return 0;
      sum += written;
    }
    group->setByteCount(sum);
    return sum;
  }
  // Reading is not part of these tests; -1 reports it as failed.
  std::int32_t extractTags(TagPacker &) override { return -1; }
};

// Builds regions whose contents can be told from their identifier: id 7 gives 7 in the first
// rectangle field and 7.5 in the last. Each region gets a settings object of its own, so a test
// can see by address which one it was given.
OrvDefectList listOf(std::vector<std::int32_t> ids) {
  OrvDefectList list;
  list.listId = 4;
  for (const std::int32_t id : ids) {
    OrvDefectRegion region;
    region.id = id;
    region.rectangle[0] = id;
    region.rectangle[3] = id + 0.5;
    region.settings = OrvObjectPtr(new OrvObject());
    list.regions.push_back(region);
  }
  return list;
}

TEST(OrvDefectOperand, DefaultsAndTheEmptyLabel) {
  RectangleOperand blank;
  EXPECT_EQ(blank.getType(), 823);
  EXPECT_EQ(blank.getName(), "Unknown defect operand");
  EXPECT_EQ(blank.getDefectList().listId, 0);
  EXPECT_TRUE(blank.getDefectList().regions.empty());
  EXPECT_TRUE(blank.getError() == orvNoError);

  // The constructor takes the type and the list even when it refuses the label; the error is only
  // noted in the object.
  RectangleOperand unnamed(1226, "", listOf({1, 2}));
  const OrvErrorPtr status = unnamed.getError();
  ASSERT_FALSE(status == orvNoError);
  EXPECT_EQ(status->getCode(), 105u);
  const std::string message = status->getMessage();
  // The first line of the message gives the place in the source, so it is checked only for the
  // file path, while the text after the line break must match exactly.
  EXPECT_EQ(message.substr(message.find('\n') + 1), "Function: OrvDefectOperand::OrvDefectOperand: label length is <= 0");
  EXPECT_NE(message.find("src/libDr.orvane/OrvDefectOperand"), std::string::npos);
  EXPECT_EQ(unnamed.getType(), 1226);
  EXPECT_EQ(unnamed.getDefectList().regions.size(), 2u);

  // A copy keeps the error and shares each region's settings.
  RectangleOperand copy(unnamed);
  EXPECT_TRUE(copy.getError() == status);
  EXPECT_EQ(copy.getDefectList().regions[0].settings.get(), unnamed.getDefectList().regions[0].settings.get());
}

TEST(OrvDefectOperand, TheCursorWalksTheRegions) {
  RectangleOperand operand(1224, "dust", listOf({7, 8}));
  std::int32_t id = 0;
  double rectangle[4] = {};
  OrvObjectPtr settings;
  // The cursor starts at the end.
  EXPECT_FALSE(operand.nextRegion(id, rectangle, settings));
  // firstRegion() moves the cursor to the beginning and delivers the first region; nextRegion()
  // delivers the following ones and returns false after the last.
  ASSERT_TRUE(operand.firstRegion(id, rectangle, settings));
  EXPECT_EQ(id, 7);
  EXPECT_EQ(rectangle[3], 7.5);
  EXPECT_EQ(settings.get(), operand.getDefectList().regions[0].settings.get());
  ASSERT_TRUE(operand.nextRegion(id, rectangle, settings));
  EXPECT_EQ(id, 8);
  EXPECT_FALSE(operand.nextRegion(id, rectangle, settings));

  // This is a copy of the region, so clearing it releases only the copy's hold on the settings and
  // leaves the operand's list untouched.
  OrvDefectRegion region = operand.getDefectList().regions[0];
  region.clear();
  EXPECT_EQ(region.id, 0);
  EXPECT_EQ(region.rectangle[0], 0.0);
  EXPECT_FALSE(region.settings);
}

TEST(OrvDefectOperand, RectanglesAreFourDoubleFields) {
  OrvDefectList list;
  OrvDefectRegion region;
  region.rectangle[0] = 1;
  region.rectangle[1] = 2;
  region.rectangle[2] = 3;
  region.rectangle[3] = 4;
  list.regions.push_back(region);
  RectangleOperand operand(1226, "scratch", list);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(operand.packToBytes(size, block), 0);
  // The group header, then four fields of 16 + 8 bytes.
  ASSERT_EQ(size, 16 + 4 * 24);
  // A field is a header of four 32-bit numbers, with the tag in the second and the data length in
  // the fourth, followed by the data. For i = 2 the header is at 16 + 48 = 64 and the value at 80,
  // with tag 103.
  for (std::int32_t i = 0; i < 4; ++i) {
    std::int32_t header[4];
    double value = 0;
    std::memcpy(header, block + 16 + 24 * i, sizeof header);
    std::memcpy(&value, block + 32 + 24 * i, sizeof value);
    EXPECT_EQ(header[1], 101 + i);
    EXPECT_EQ(header[3], 8);
    EXPECT_EQ(value, i + 1.0);
  }
  std::int32_t groupCount = 0;
  std::memcpy(&groupCount, block + 12, sizeof groupCount);
  // The count covers the four fields of 24 bytes and leaves out the group's own 16-byte header.
  EXPECT_EQ(groupCount, 96);
  // packToBytes() allocates the block and leaves it to the caller, who releases it with delete[].
  delete[] block;
}

}  // namespace orv_defect_operand_test
