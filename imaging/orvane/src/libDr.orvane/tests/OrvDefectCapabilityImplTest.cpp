// The five defect capability implementations: rectangles in and out, the
// settings each keeps, the export and the print.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvBlemishCapabilityImpl.h"
#include "OrvDateCapabilityImpl.h"
#include "OrvDustCapabilityImpl.h"
#include "OrvRedEyeCapabilityImpl.h"
#include "OrvScratchCapabilityImpl.h"
#include "orvNoError.h"

namespace orv_defect_capability_impl_test {

// The primary template is only declared, so a kind added to Kinds without a specialization here
// does not compile. A specialization supplies the operand type for the casts, the word expected as
// the name of both pack and operand, and the exact title and heading lines of the print.
template <class Impl>
struct Expected;
template <>
struct Expected<OrvScratchCapabilityImpl> {
  using Operand = OrvScratchOperand;
  static constexpr const char *word = "scratch";
  static constexpr const char *title = "Current Scratch Settings:";
  static constexpr const char *heading = "<Rectangle,Scratch Settings>...";
};
template <>
struct Expected<OrvRedEyeCapabilityImpl> {
  using Operand = OrvRedEyeOperand;
  static constexpr const char *word = "redeye";
  static constexpr const char *title = "Current Redeye Settings:";
  static constexpr const char *heading = "<Rectangle,Redeye Settings>...";
};
template <>
struct Expected<OrvDustCapabilityImpl> {
  using Operand = OrvDustOperand;
  static constexpr const char *word = "dust";
  static constexpr const char *title = "Current Dust Settings:";
  static constexpr const char *heading = "<Rectangle,Dust Settings:";
};
template <>
struct Expected<OrvDateCapabilityImpl> {
  using Operand = OrvDateOperand;
  static constexpr const char *word = "date";
  static constexpr const char *title = "Current Date Settings:";
  static constexpr const char *heading = "<Rectangle,Date Settings>...";
};
template <>
struct Expected<OrvBlemishCapabilityImpl> {
  using Operand = OrvBlemishOperand;
  static constexpr const char *word = "blemish";
  static constexpr const char *title = "Current Blemish Settings:";
  static constexpr const char *heading = "<Rectangle,Blemish Settings>...";
};

template <class Impl>
class OrvDefectCapabilityImplKinds : public ::testing::Test {};
using Kinds = ::testing::Types<OrvScratchCapabilityImpl, OrvRedEyeCapabilityImpl, OrvDustCapabilityImpl,
                               OrvDateCapabilityImpl, OrvBlemishCapabilityImpl>;
// Every TYPED_TEST below runs once for each listed type, so its checks must hold for all five
// kinds; what differs between them has to come from Expected.
TYPED_TEST_SUITE(OrvDefectCapabilityImplKinds, Kinds);

// Keeps the order of the list, so the comparisons below check the sequence of the remaining
// regions and not just which ones are left.
template <class Impl>
std::vector<std::int32_t> idsOf(const Impl &impl) {
  std::vector<std::int32_t> ids;
  for (const OrvDefectRegion &region : impl.getDefectList().regions) ids.push_back(region.id);
  return ids;
}

TYPED_TEST(OrvDefectCapabilityImplKinds, IdentifiersAreHandedOutAndTakenBack) {
  TypeParam impl;
  // Starts at a value the test never expects, so the first check, for 0, proves that the call
  // wrote the id.
  std::int32_t id = -9;
  for (std::int32_t expected : {0, 1, 2}) {
    ASSERT_TRUE(impl.addRectangle(id, expected, 0.0, expected + 1.0, 1.0) == orvNoError);
    EXPECT_EQ(id, expected);
  }
  EXPECT_TRUE(impl.removeRectangle(1) == orvNoError);
  const double rectangle[4] = {5, 6, 7, 8};
  ASSERT_TRUE(impl.addRectangle(id, rectangle) == orvNoError);
  // Id 1 is free again at this point but is not reused; numbering continues after 2.
  EXPECT_EQ(id, 3);
  EXPECT_EQ(idsOf(impl), (std::vector<std::int32_t>{0, 2, 3}));

  // -1 takes the most recent remaining one; an unknown id nothing.
  EXPECT_TRUE(impl.removeRectangle(-1) == orvNoError);
  EXPECT_EQ(idsOf(impl), (std::vector<std::int32_t>{0, 2}));
  EXPECT_TRUE(impl.removeRectangle(17) == orvNoError);
  EXPECT_EQ(impl.getRectangleCount(), 2);
  ASSERT_TRUE(impl.addRectangle(id, rectangle) == orvNoError);
  // The list holds 0 and 2 here, so the largest id plus one would give 3. The expected 4 shows
  // that numbers already handed out stay used up, even when the newest rectangle was removed.
  EXPECT_EQ(id, 4);
  // Only 0, 2 and 4 are left, so the fourth call meets an empty list and must still report no
  // error.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(impl.removeRectangle(-1) == orvNoError);
  EXPECT_EQ(impl.getRectangleCount(), 0);
}

TYPED_TEST(OrvDefectCapabilityImplKinds, EachRectangleKeepsTheSettingsOfItsTime) {
  using Record = typename TypeParam::KindType::Record;
  TypeParam impl;
  std::int32_t id = 0;
  ASSERT_TRUE(impl.addRectangle(id, 1, 2, 3, 4) == orvNoError);
  // Has to be a copy: a reference would follow the change below, and the check of the first
  // rectangle would then compare against the new values.
  const Record before = impl.getCurrentSettings().record;
  // New current settings, as the facade loads them from the cache.
  std::vector<unsigned char> changed(sizeof(Record));
  // Byte i gets i + 3, wrapping at 256, so neighbouring bytes differ and a shifted or partly
  // copied record is noticed.
  for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = static_cast<unsigned char>(i + 3);
  // Changes the current settings in place between the two additions. The first rectangle passes
  // only if it holds its own settings instead of referring to the current ones.
  ASSERT_TRUE(impl.getCurrentSettings().initializeFromBytes(changed.data()) == orvNoError);
  ASSERT_TRUE(impl.addRectangle(id, 5, 6, 7, 8) == orvNoError);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The pack returns the operand through its base type. The cast confirms the kind's own operand
  // class, and the check after it stops the test before a null pointer is used.
  auto *typed = dynamic_cast<typename Expected<TypeParam>::Operand *>(operand.get());
  ASSERT_NE(typed, nullptr);
  // The operand also carries the current settings as they stand at the export, here the changed
  // bytes, apart from those stored with each rectangle.
  EXPECT_EQ(std::memcmp(&typed->currentSettings, changed.data(), sizeof(Record)), 0);
  Record first, second;
  auto &regions = typed->getDefectList().regions;
  ASSERT_EQ(regions.size(), 2u);
  ASSERT_TRUE(dynamic_cast<OrvDefectSettings &>(*regions[0].settings).getSettings(&first) == orvNoError);
  ASSERT_TRUE(dynamic_cast<OrvDefectSettings &>(*regions[1].settings).getSettings(&second) == orvNoError);
  // memcmp looks at the whole record, including any padding, so the settings must travel as
  // complete bytes and not field by field.
  EXPECT_EQ(std::memcmp(&first, &before, sizeof(Record)), 0);
  EXPECT_EQ(std::memcmp(&second, changed.data(), sizeof(Record)), 0);
  EXPECT_EQ(regions[1].rectangle[3], 8.0);
}

TYPED_TEST(OrvDefectCapabilityImplKinds, ExportGivesAPackNamedAfterTheKindWithOneOperand) {
  TypeParam impl;
  // With no rectangle added, the export still has to produce a pack with its one operand, whose
  // list is empty.
  OrvCapabilityParameterPackPtr empty;
  ASSERT_TRUE(impl.exportPack(empty) == orvNoError);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getName(), Expected<TypeParam>::word);
  ASSERT_EQ(empty->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(empty->getNthOperand(0, operand) == orvNoError);
  auto *typed = dynamic_cast<typename Expected<TypeParam>::Operand *>(operand.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->getName(), Expected<TypeParam>::word);
  EXPECT_TRUE(typed->getDefectList().regions.empty());

  // Two exports: two operands whose entries share the settings objects; a
  // later rectangle reaches neither.
  std::int32_t id = 0;
  ASSERT_TRUE(impl.addRectangle(id, 1, 1, 2, 2) == orvNoError);
  OrvCapabilityParameterPackPtr one, two;
  ASSERT_TRUE(impl.exportPack(one) == orvNoError);
  ASSERT_TRUE(impl.exportPack(two) == orvNoError);
  ASSERT_TRUE(impl.addRectangle(id, 3, 3, 4, 4) == orvNoError);
  OrvOperandPtr a, b;
  ASSERT_TRUE(one->getNthOperand(0, a) == orvNoError);
  ASSERT_TRUE(two->getNthOperand(0, b) == orvNoError);
  EXPECT_NE(a.get(), b.get());
  auto &ra = dynamic_cast<OrvDefectOperand &>(*a).getDefectList().regions;
  auto &rb = dynamic_cast<OrvDefectOperand &>(*b).getDefectList().regions;
  ASSERT_EQ(ra.size(), 1u);
  ASSERT_EQ(rb.size(), 1u);
  // Equal addresses here and in the next check mean that an export copies the region entries but
  // not the settings behind them. A change made through one operand's settings would therefore
  // show in the other operand and in the implementation itself.
  EXPECT_EQ(ra[0].settings.get(), rb[0].settings.get());
  EXPECT_EQ(ra[0].settings.get(), impl.getDefectList().regions[0].settings.get());
}

TYPED_TEST(OrvDefectCapabilityImplKinds, ThePrintShowsTitleSettingsHeadingAndList) {
  TypeParam impl;
  std::int32_t id = 0;
  ASSERT_TRUE(impl.addRectangle(id, 1, 2, 3, 4) == orvNoError);
  // Settings and list are printed separately by their own methods, so this test pins down only the
  // frame around them: title, settings, heading and list in that order, with one line break added
  // after each.
  std::ostringstream printed, settings, list;
  impl.print(printed);
  impl.getCurrentSettings().print(settings);
  impl.getDefectList().print(list);
  EXPECT_EQ(printed.str(), std::string(Expected<TypeParam>::title) + "\n" + settings.str() + "\n" +
                               Expected<TypeParam>::heading + "\n" + list.str() + "\n");
}

}  // namespace orv_defect_capability_impl_test
