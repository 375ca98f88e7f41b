// The profile, de-render and re-render operands: dumps, copies and tag
// forms read back past tags they do not know.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvDeRenderOperand.h"
#include "OrvProfileOperand.h"
#include "OrvReRenderOperand.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_render_operand_test {

using Bytes = std::vector<unsigned char>;

// Copied out byte by byte because a field that follows a name of arbitrary length need not be
// aligned for a 32-bit read.
std::int32_t word(const Bytes &bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The group with a copy of its type field under tag 77 placed before the
// type field, the group's count grown to match.
Bytes withUnknownTag(const Bytes &bytes, std::size_t typeField) {
  // The type field is 20 bytes long, with its tag 4 bytes in. Copying a real field and changing
  // only the tag gives one that is well formed but unknown.
  Bytes field(bytes.begin() + static_cast<std::ptrdiff_t>(typeField),
              bytes.begin() + static_cast<std::ptrdiff_t>(typeField + 20));
  const std::int32_t tag = 77;
  std::memcpy(field.data() + 4, &tag, sizeof tag);
  Bytes grown = bytes;
  grown.insert(grown.begin() + static_cast<std::ptrdiff_t>(typeField), field.begin(), field.end());
  // The count at offset 12 is in bytes, so the inserted field adds its full 20. It is read from
  // the untouched group.
  const std::int32_t count = word(bytes, 12) + 20;
  std::memcpy(grown.data() + 12, &count, sizeof count);
  return grown;
}

TEST(OrvRenderOperand, DumpsAndCopies) {
  OrvDeRenderOperand deRender("a.icc");
  std::ostringstream deText;
  deRender.print(deText);
  EXPECT_EQ(deText.str(),
            "OrvDeRenderOperand:\n  name = deRender\n  type = ORV_DERENDER_OPERAND\nOrvDeRenderParams:\n profile = a.icc\n");
  OrvReRenderOperand reRender("b.icc");
  std::ostringstream reText;
  reRender.print(reText);
  EXPECT_EQ(reText.str(),
            "OrvReRenderOperand:\n  name = reRender\n  type = ORV_RERENDER_OPERAND\nReRenderParams:\n profile = b.icc\n");

  OrvProfileSettings settings;
  settings.profile1Path = "one.icc";
  settings.profile2Path = "two.icc";
  settings.dataType = "short";
  settings.renderIntent = "relative";
  settings.colorSpaceBands = 4;
  // A negative minimum, so that the dump has to print a signed number.
  settings.colorSpaceMin = -5;
  settings.colorSpaceMax = 255;
  OrvProfileOperand profile(&settings);
  std::ostringstream profileText;
  profile.print(profileText);
  EXPECT_EQ(profileText.str(),
            "OrvProfileOperand:\n  name = profile\n  type = ORV_PROFILE_OPERAND\n"
            "  profile1Path  = one.icc\n  profile2Path  = two.icc\n  dataType      = short\n"
            "  renderIntent  = relative\n  colorSpaceBands = 4\n  colorSpaceMin = -5\n  colorSpaceMax = 255\n");

  // The operands are copied through their base class, so each dup must produce its own kind. Equal
  // dumps show that the printed fields came across, and the differing addresses show that it is a
  // second object.
  for (OrvOperand *operand : std::vector<OrvOperand *>{&deRender, &reRender, &profile}) {
    OrvOperand *copy = nullptr;
    ASSERT_EQ(operand->dup(copy), orvNoError);
    // dup returns a raw pointer, so it goes into a smart pointer before any check can leave the
    // loop.
    OrvOperandPtr held(copy);
    std::ostringstream original, copied;
    operand->print(original);
    held->print(copied);
    EXPECT_EQ(copied.str(), original.str());
    EXPECT_NE(held.get(), operand);
  }
}

TEST(OrvRenderOperand, UnknownTagsArePassedOver) {
  OrvDeRenderOperand deRender("path\\to\\profile.icc");
  const Bytes bytes = orvPackedBytes(deRender);
  // The name, with its terminating zero, starts at byte 32 and the type field follows it: 32 + 8 +
  // 1 = 41. The check of tag 2 below confirms that the offset is right before the bytes are
  // changed.
  const std::size_t typeField = 32 + std::strlen("deRender") + 1;
  ASSERT_EQ(word(bytes, typeField + 4), 2);
  OrvDeRenderOperand back;
  const Bytes grown = withUnknownTag(bytes, typeField);
  ASSERT_EQ(back.unpackFromBytes(grown.data(), static_cast<std::int32_t>(grown.size())), 0);
  EXPECT_EQ(back.profile, "path\\to\\profile.icc");
  // The type field comes after the unknown one, so it is found only if the reader steps over
  // exactly 20 bytes.
  EXPECT_EQ(back.getType(), 819);

  OrvProfileSettings settings;
  settings.profile1Path = "p1";
  settings.profile2Path = "p2";
  settings.dataType = "d";
  settings.renderIntent = "r";
  settings.colorSpaceBands = 1;
  settings.colorSpaceMin = 2;
  settings.colorSpaceMax = 3;
  OrvProfileOperand profile(&settings);
  profile.setName("renamed");
  const Bytes profileBytes = orvPackedBytes(profile);
  // The offset follows the new name, not the default one: 32 + 7 + 1 = 40.
  const std::size_t profileType = 32 + std::strlen("renamed") + 1;
  OrvProfileOperand profileBack;
  const Bytes profileGrown = withUnknownTag(profileBytes, profileType);
  ASSERT_EQ(profileBack.unpackFromBytes(profileGrown.data(), static_cast<std::int32_t>(profileGrown.size())), 0);
  EXPECT_EQ(profileBack.getName(), "renamed");
  // Packing the result again compares everything the byte form carries in one step, so no field
  // can be forgotten here.
  EXPECT_EQ(orvPackedBytes(profileBack), profileBytes) << "all seven fields, name and type restored";

  // A group without the profile field keeps the constructor's profile.
  OrvReRenderOperand shortOne("x");
  Bytes withoutProfile = orvPackedBytes(shortOne);
  // The profile field comes last and takes 18 bytes for "x" and its zero. A longer name would need
  // a larger number, and the check of tag 101 guards the offset.
  const std::size_t profileField = withoutProfile.size() - 18;
  ASSERT_EQ(word(withoutProfile, profileField + 4), 101);
  withoutProfile.resize(profileField);
  // The count shrinks with the bytes, so the group stays well formed and merely lacks the field.
  const std::int32_t count = word(withoutProfile, 12) - 18;
  std::memcpy(withoutProfile.data() + 12, &count, sizeof count);
  OrvReRenderOperand keeps("kept.icc");
  ASSERT_EQ(keeps.unpackFromBytes(withoutProfile.data(), static_cast<std::int32_t>(withoutProfile.size())), 0);
  EXPECT_EQ(keeps.profile, "kept.icc");
}

}  // namespace orv_render_operand_test
