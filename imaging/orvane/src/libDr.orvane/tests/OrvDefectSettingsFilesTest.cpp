// The shipped defect settings folder: each of its 25 files reads without
// error, and to the kind's file base except for what the file's family
// changes on purpose.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OrvBlemishDPI.h"
#include "OrvDateDPI.h"
#include "OrvDefectTestSupport.h"
#include "OrvDustDPI.h"
#include "OrvRedEyeDPI.h"
#include "OrvScratchDPI.h"
#include "orvNoError.h"

namespace orv_defect_settings_files_test {

using namespace orv_defect_test_support;

using Changes = std::vector<std::pair<std::string, double>>;

// One shipped file of a kind. The family completes its file name, and the changes list only the
// fields meant to depart from the base, so an empty list demands a record equal to the base.
struct File {
  std::string family;
  Changes changes;
};

// Reads <kind>/<kind>-<family>.su of the shipped folder for each family and
// compares every field with the file base or the intended value.
template <class DPI>
void checkKind(const std::string &kind, const std::vector<File> &files) {
  using Kind = typename DPI::KindType;
  // A file with no text sets no field, so this record holds the values a field has when a file
  // leaves it out. They are the expected values for whatever a family doesn't list.
  const DPI base(writeSettingsFile("empty.su", ""));
  ASSERT_TRUE(base.getError() == orvNoError);
  for (const File &file : files) {
    // Kind "dust" with family "archive" gives dust/dust-archive.su under the shipped folder.
    const std::string path = std::string(KORVEL_SHIPPED_DR_FOLDER) + "/" + kind + "/" + kind + "-" + file.family + ".su";
    const DPI read(path);
    // A failed ASSERT returns from this function, so the first file that can't be read ends the
    // check of its kind, and the later families aren't compared.
    ASSERT_TRUE(read.getError() == orvNoError) << path;
    // The comparison below matches changes by name. A misspelt name would match no field and its
    // value would go untested, so each name must first be found in the kind's table.
    for (const auto &change : file.changes) ASSERT_NE(fieldNamed<Kind>(change.first), nullptr) << change.first;
    for (const OrvDefectField &field : Kind::fields) {
      // Fields without a change are compared too, so an unintended edit to a shipped file fails
      // here as well as a missing one.
      double expected = fieldValue(&base.record, field);
      // An f32 field goes through float before it is compared, because fieldValue widens the
      // stored float. A float set to 1.3 reads back as about 1.29999995, which is not equal to the
      // double 1.3.
      for (const auto &change : file.changes)
        if (change.first == field.name)
          expected = field.kind == OrvDefectFieldKind::f32 ? static_cast<float>(change.second) : change.second;
      // EXPECT carries on after a mismatch, so one run reports the differing fields of a file
      // together.
      EXPECT_EQ(fieldValue(&read.record, field), expected) << path << ": " << field.name;
    }
  }
}

// The numbers here repeat what the shipped files say. Whoever edits a scratch file must edit its
// list too, and a field put back to its base value must leave the list.
TEST(OrvDefectSettingsFiles, Scratch) {
  checkKind<OrvScratchDPI>(
      "scratch",
      {{"default", {}},
       {"archive",
        {{"type", 1}, {"thickness", 6}, {"length", 20}, {"stdDevLo", 0.5}, {"fixMode", 1}, {"erosionWidth", 3},
         {"erosionHeight", 3}, {"nErosionPixels", 4}}},
       {"colorNegative",
        {{"angle", 0.5}, {"lightThreshold", 150}, {"lightAdaptation", 120}, {"erosionWidth", 7},
         {"erosionHeight", 3}}},
       {"colorPositive", {{"darkThreshold", 150}, {"darkAdaptation", 120}, {"stdDevHi", 6.5}, {"filterSize", 21}}},
       {"digitalCamera",
        {{"type", 4}, {"angle", 90}, {"thickness", 2}, {"length", 50}, {"stdDev", 0.75}, {"avgRatio", 0.45}}}});
}

// A change to zero, such as calcRatio, is listed like any other, since leaving it out would mean
// the base value.
TEST(OrvDefectSettingsFiles, RedEye) {
  checkKind<OrvRedEyeDPI>(
      "redeye", {{"default", {}},
                 {"archive", {{"redRatio", 1.3}, {"bodyLightnessFactor", 0.6}}},
                 {"colorNegative", {{"numberOfEyes", 1}, {"detSearchSize", 40}}},
                 {"colorPositive", {{"centerWt", 10}, {"modifyAreaPercent", 10}}},
                 {"digitalCamera", {{"area", 40}, {"calcRatio", 0.0}, {"ignoreShape", 1}, {"redRatio", 1.8}}}});
}

TEST(OrvDefectSettingsFiles, Dust) {
  checkKind<OrvDustDPI>(
      "dust", {{"default", {}},
               {"archive", {{"type", 2}, {"darkStdDev", 3.5}, {"lightStdDev", 0.5}}},
               {"colorNegative", {{"lightThreshold", 80}, {"lightAdaptation", 100}, {"filterSize", 15}}},
               {"colorPositive",
                {{"type", 0}, {"darkThreshold", 180}, {"darkAdaptation", 120}, {"darkStdDev", 0.5},
                 {"erosionWidth", 3}, {"erosionHeight", 3}, {"nErosionPixels", 4}}},
               {"digitalCamera", {{"type", 0}, {"avgRatio", 0.3}, {"dilationFactor", 5}}}});
}

TEST(OrvDefectSettingsFiles, Date) {
  checkKind<OrvDateDPI>(
      "date", {{"default", {}},
               {"archive", {{"color", 2}, {"aggression", 30}}},
               {"colorNegative", {{"orientation", 1}, {"dilationFactor", 7}}},
               {"colorPositive",
                {{"detectMode", 2}, {"fixMode", 1}, {"erosionWidth", 3}, {"erosionHeight", 3},
                 {"nErosionPixels", 5}}},
               {"digitalCamera", {{"charHeight", 24}, {"stringWidth", 200}, {"aggression", 70}}}});
}

TEST(OrvDefectSettingsFiles, Blemish) {
  checkKind<OrvBlemishDPI>(
      "blemish", {{"default", {}},
                  {"archive", {{"highSkinHue", 70}, {"lowSkinSaturation", 5}}},
                  {"colorNegative", {{"dilationFactor", 3}, {"nErosionPixels", 8}}},
                  {"colorPositive", {{"lowSkinLightness", 20}, {"highSkinLightness", 90}}},
                  {"digitalCamera", {{"erosionWidth", 3}, {"erosionHeight", 3}, {"nErosionPixels", 5}}}});
}

}  // namespace orv_defect_settings_files_test
