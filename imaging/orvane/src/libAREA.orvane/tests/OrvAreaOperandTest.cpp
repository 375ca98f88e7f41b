// The "area" operand's tag form (group 935) and its red-eye set found again
// through the entry cache, only for files of the installed AREA folder.
#include <gtest/gtest.h>

#include <sstream>

#include "OrvAreaFixture.h"
#include "OrvAreaOperand.h"
#include "OrvAreaOperandEntry.h"
#include "orvPackedBytes.h"

namespace orv_area_operand_test {

// Packs an operand to bytes and unpacks them into empty operands, to show which fields the tag
// form carries and which red-eye paths it accepts. The stream holds the key and path of the
// red-eye set, not the set itself, so unpacking has to find it again in the installed folder. A
// refused stream gives -1 and leaves reParameters null.
class OrvAreaOperandTags : public orv_area_testing::OrvAreaFixture {
 protected:
  // The flag, the width 1500 and the key come back after unpacking; the name "image" does not.
  OrvAreaOperand operand(const std::vector<OrvAreaDefect> &defects, const std::string &key,
                         const std::string &path) const {
    return OrvAreaOperand(OrvObjectPtr(), OrvObjectPtr(), defects, true, nullptr, 1500, 1000, path, areaFolder(),
                          key, "image");
  }
  // Mixes carried fields (centerX, facePrescale) with ones the stream leaves out (defectType,
  // defectScore, candidateNumber), each set to a value other than its default so that a loss
  // shows.
  static std::vector<OrvAreaDefect> twoDefects() {
    std::vector<OrvAreaDefect> defects(2);
    defects[0].centerX = 12;
    defects[0].defectType = 0;
    defects[0].defectScore = 9.0;
    defects[0].candidateNumber = 4;
    defects[1].facePrescale = 0.5;
    defects[1].defectType = 7;
    return defects;
  }
};

TEST_F(OrvAreaOperandTags, RoundTripsThroughGroup935AndSharesTheSetOfAKey) {
  OrvAreaOperand written = operand(twoDefects(), "k-round", areaFolder() + "\\re.txt");
  const auto bytes = orvPackedBytes(written);
  OrvAreaOperand back, again;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  ASSERT_EQ(again.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.detectImageWidth, 1500);
  EXPECT_EQ(back.exportDetectionFlag, 1);
  EXPECT_EQ(back.key, "k-round");
  ASSERT_EQ(back.defects.size(), 2u);
  EXPECT_EQ(back.defects[0].centerX, 12);
  // The score 9.0 and candidate 4 were not packed, so the defaults 0.0 and -1 stand. Likewise type
  // 7 comes back as -1, which print shows as "Unknown".
  EXPECT_EQ(back.defects[0].defectScore, 0.0);
  EXPECT_EQ(back.defects[0].candidateNumber, -1);
  EXPECT_EQ(back.defects[1].facePrescale, 0.5);
  EXPECT_EQ(back.defects[1].defectType, -1);
  EXPECT_EQ(back.imageName, "");
  ASSERT_NE(back.reParameters, nullptr);
  // Two unpackings of the same key and path must end up with one shared set, not two loaded
  // copies.
  EXPECT_EQ(back.reParameters, again.reParameters);
  std::ostringstream printed;
  back.print(printed);
  EXPECT_NE(printed.str().find("  Number of corrections = 2\n"), std::string::npos);
  EXPECT_NE(printed.str().find("    defect type=Unknown\n"), std::string::npos);
}

TEST_F(OrvAreaOperandTags, RefusesStreamsThatDoNotHoldTogetherOrLeadOutside) {
  struct Case {
    const char *name;
    std::string key;
    std::string path;
  };
  redEye("makes.txt", "MakeTemplates 1");
  // Each case breaks one rule. The "parent step" path leads back to the valid re.txt, so it is
  // refused for its ".." alone; makes.txt lies inside the folder and is refused for its content.
  const std::vector<Case> cases = {
      {"empty key", "", areaFolder() + "\\re.txt"},
      {"outside the folder", "k-out", dir.path().string() + "/re.txt"},
      {"parent step", "k-up", areaFolder() + "\\..\\area\\re.txt"},
      {"makes templates", "k-make", areaFolder() + "\\makes.txt"},
  };
  for (const Case &c : cases) {
    // Packing does not check the key or path, so the refusal must come from unpacking.
    OrvAreaOperand written = operand({}, c.key, c.path);
    const auto bytes = orvPackedBytes(written);
    OrvAreaOperand back;
    EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1) << c.name;
    EXPECT_EQ(back.reParameters, nullptr) << c.name;
  }
  // The set asking for templates must be turned down before its template folder is created.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "install" / "dataPathItems" / "area" / "bins"));
}

}  // namespace orv_area_operand_test
