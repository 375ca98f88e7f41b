// The settings objects of the defect rectangles and the defect list that
// holds them.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "OrvDefectList.h"
#include "OrvDefectTestSupport.h"
#include "OrvDustSettings.h"
#include "OrvScratchSettings.h"
#include "orvNoError.h"

namespace orv_defect_settings_test {

using namespace orv_defect_test_support;

// A scratch settings object whose parameter file has gone, as after a
// failed allocation.
struct EmptiedScratchSettings : OrvScratchSettings {
  using OrvScratchSettings::OrvScratchSettings;
  void dropParameterFile() { dpi = OrvDPIPtr(); }
};

// Covers the round trip: a record given to the constructor comes back unchanged, and a block given
// to setSettings replaces it.
TEST(OrvDefectSettings, GetAndSetCopyTheWholeRecord) {
  OrvDustDPI defaults;
  OrvDustSettings settings(&defaults.record);
  ASSERT_TRUE(settings.getError() == orvNoError);
  DRdustSettings out;
  // Starting from zeros, a field that getSettings left out would show as a difference wherever its
  // default isn't zero.
  std::memset(&out, 0, sizeof out);
  ASSERT_TRUE(settings.getSettings(&out) == orvNoError);
  EXPECT_EQ(std::memcmp(&out, &defaults.record, sizeof out), 0);

  out.filterSize = 999;  // out of the engine's range: stored all the same
  ASSERT_TRUE(settings.setSettings(&out) == orvNoError);
  DRdustSettings again;
  ASSERT_TRUE(settings.getSettings(&again) == orvNoError);
  EXPECT_EQ(again.filterSize, 999);
}

// The order matters: the null arguments are tried while the parameter file is still there, so
// their errors can come only from the argument. The file is dropped afterwards.
TEST(OrvDefectSettings, NullBlocksAndAMissingParameterFile) {
  OrvScratchDPI defaults;
  EmptiedScratchSettings settings(&defaults.record);
  OrvErrorPtr error = settings.getSettings(nullptr);
  ASSERT_FALSE(error == orvNoError);
  // A null argument gives code 101, while a missing parameter file gives code 1 further down.
  EXPECT_EQ(error->getCode(), 101u);
  EXPECT_EQ(errorText(error), "Function: OrvScratchSettings::getSettings: Settings parameter is NULL");
  error = settings.setSettings(nullptr);
  EXPECT_EQ(errorText(error), "Function: OrvScratchSettings::setSettings: Settings parameter is NULL");

  settings.dropParameterFile();
  std::ostringstream printed;
  settings.print(printed);
  EXPECT_EQ(printed.str(), "NULL settings\n");
  DRscratchSettings out;
  // Each byte becomes 0x5A, so the 32-bit type reads 0x5A5A5A5A for as long as nothing writes to
  // it. That shows the failed get left it alone.
  std::memset(&out, 0x5A, sizeof out);
  error = settings.getSettings(&out);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(errorText(error), "Function: OrvScratchSettings::getSettings: No settings to get.");
  EXPECT_EQ(out.type, 0x5A5A5A5A) << "nothing copied";

  // setSettings makes a new parameter file and copies the block into it.
  DRscratchSettings block = defaults.record;
  // One field differs from the defaults, so the last comparison can't pass on a new parameter file
  // that merely holds default values.
  block.length = 42;
  ASSERT_TRUE(settings.setSettings(&block) == orvNoError);
  ASSERT_TRUE(settings.getDPI());
  ASSERT_TRUE(settings.getSettings(&out) == orvNoError);
  EXPECT_EQ(std::memcmp(&out, &block, sizeof out), 0);
}

TEST(OrvDefectSettings, ThePrintIsTheParameterFilesPrint) {
  OrvDustDPI defaults;
  OrvDustSettings settings(&defaults.record);
  std::ostringstream direct, held;
  defaults.print(direct);
  settings.print(held);
  EXPECT_EQ(held.str(), direct.str());
}

TEST(OrvDefectList, IdentifiersRunOnAndAreNeverReused) {
  OrvDefectList list;
  const double rectangle[4] = {1, 2, 3, 4};
  // The identifier is an output of add. Starting at -7, a value not expected from the list, shows
  // that add really writes it.
  std::int32_t id = -7;
  for (std::int32_t expected : {0, 1, 2}) {
    list.add(id, rectangle, OrvObjectPtr());
    EXPECT_EQ(id, expected);
  }
  // With the middle entry gone two are left, so an identifier taken from the size would be 2 and
  // clash with the last entry. The expected 3 needs a counter that removal doesn't turn back.
  list.remove(1);
  list.add(id, rectangle, OrvObjectPtr());
  EXPECT_EQ(id, 3);
  ASSERT_EQ(list.regions.size(), 3u);
  EXPECT_EQ(list.regions[0].id, 0);
  EXPECT_EQ(list.regions[1].id, 2);
  EXPECT_EQ(list.regions[2].id, 3);
}

// Each case starts from a new list with the identifiers 0, 1 and 2. Both -1 and -5 take entry 2,
// so the sign decides and not the value; 9 matches nothing and leaves all three.
TEST(OrvDefectList, RemoveTakesTheLastForANegativeIdAndNothingForAnUnknownOne) {
  struct Case {
    std::int32_t id;
    std::vector<std::int32_t> left;
  };
  for (const Case &c : {Case{-1, {0, 1}}, Case{-5, {0, 1}}, Case{1, {0, 2}}, Case{9, {0, 1, 2}}, Case{0, {1, 2}}}) {
    OrvDefectList list;
    const double rectangle[4] = {};
    std::int32_t id = 0;
    for (int i = 0; i < 3; ++i) list.add(id, rectangle, OrvObjectPtr());
    list.remove(c.id);
    std::vector<std::int32_t> left;
    for (const OrvDefectRegion &region : list.regions) left.push_back(region.id);
    EXPECT_EQ(left, c.left) << "remove " << c.id;
  }
  // Removing from an empty list must do nothing, both for the negative form, which has no last
  // entry to take, and for an identifier.
  OrvDefectList empty;
  empty.remove(-1);
  empty.remove(0);
  EXPECT_TRUE(empty.regions.empty());
  EXPECT_EQ(empty.listId, 0);
}

TEST(OrvDefectList, ThePrintListsEachEntryWithItsSettings) {
  OrvDustDPI defaults;
  OrvObjectPtr settings(new OrvDustSettings(&defaults.record));
  OrvDefectList list;
  const double rectangle[4] = {1.5, 2, 30, 40.25};
  std::int32_t id = 0;
  // The list holds the same settings object through the smart pointer, so its print must equal
  // that of the record the object was made from.
  list.add(id, rectangle, settings);
  std::ostringstream printed, settingsPrint;
  list.print(printed);
  defaults.print(settingsPrint);
  EXPECT_EQ(printed.str(), "Parameter vector, containing 1 parameters.\nID=0, Rectangle = [(1.5, 2), (30, 40.25)]\n" +
                               settingsPrint.str() + "\n");
  // Copies share the settings object.
  OrvDefectList copy = list;
  EXPECT_EQ(copy.regions[0].settings.get(), settings.get());
}

}  // namespace orv_defect_settings_test
