// Parameter packs: operands numbered across capability packs, the range
// errors, and packs rebuilt from tags by group code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "OrvAdaptSharpOperand.h"
#include "OrvArfOperand.h"
#include "OrvAseaOperand.h"
#include "OrvAstOperand.h"
#include "OrvBBASOperand.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvBlemishOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvDateOperand.h"
#include "OrvDeRenderOperand.h"
#include "OrvDustOperand.h"
#include "OrvDyefadeOperand.h"
#include "OrvElementType.h"
#include "OrvFalloffOperand.h"
#include "OrvGainOffsetOperand.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNraOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvPfdOperand.h"
#include "OrvPnrOperand.h"
#include "OrvProfileOperand.h"
#include "OrvReRenderOperand.h"
#include "OrvRedEyeOperand.h"
#include "OrvScratchOperand.h"
#include "OrvShastaOperand.h"
#include "OrvKernel.h"
#include "OrvLut.h"
#include "OrvMatrix.h"
#include "OrvParameterPack.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_parameter_pack_test {

using Bytes = std::vector<unsigned char>;

Bytes packed(TagStoreAble &object) { return orvPackedBytes(object); }

// The values are the same for each operand made here, so the tests tell operands apart by name
// alone.
OrvOperandPtr lutNamed(const std::string &name) {
  const std::int16_t values[] = {1, 2, 3};
  return OrvOperandPtr(new OrvLut<std::int16_t>(802, name, 3, values, 0));
}

// Adds one look-up table per name, in the order given. The check inside is an EXPECT because an
// ASSERT returns without a value and so cannot stand in a function that returns one.
OrvCapabilityParameterPackPtr capabilityPack(const std::string &name, const std::vector<std::string> &operands) {
  OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack(name));
  for (const std::string &operand : operands) EXPECT_TRUE(pack->addOperand(lutNamed(operand)) == orvNoError);
  return pack;
}

// Drops the first line of the message, so that tests compare only the text after it. Without a
// newline, find gives npos, and npos + 1 wraps round to 0: "no error" is then returned whole.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

TEST(OrvParameterPack, ANewPackIsEmptyWithThreeBands) {
  OrvParameterPack pack;
  ASSERT_TRUE(pack.getError() == orvNoError);
  EXPECT_EQ(pack.getNumberOfOperands(), 0);
  EXPECT_EQ(pack.getNumberOfCapabilityParameterPacks(), 0);
  EXPECT_EQ(pack.getNumberOfBands(), 3);
}

// Positions run on from one capability pack to the next in the order of adding. "a" and "b" take 0
// and 1, the empty pack takes no position, and "c" therefore stands at 2, not 3.
TEST(OrvParameterPack, OperandsAreNumberedAcrossTheCapabilityPacks) {
  OrvParameterPack pack;
  ASSERT_TRUE(pack.addCapParamPack(capabilityPack("first", {"a", "b"})) == orvNoError);
  ASSERT_TRUE(pack.addCapParamPack(capabilityPack("empty", {})) == orvNoError);
  ASSERT_TRUE(pack.addCapParamPack(capabilityPack("second", {"c", "d", "e"})) == orvNoError);
  EXPECT_EQ(pack.getNumberOfOperands(), 5);
  EXPECT_EQ(pack.getNumberOfCapabilityParameterPacks(), 3);
  const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
  for (std::int32_t position = 0; position < 5; ++position) {
    OrvOperandPtr operand;
    ASSERT_TRUE(pack.getNthOperand(position, operand) == orvNoError);
    EXPECT_EQ(operand->getName(), names[static_cast<std::size_t>(position)]);
  }
  // With five operands, 5 is the first position past the end and -1 the first below the start.
  for (const std::int32_t position : {5, -1}) {
    // The pointer starts out filled so that the last check can show that a failed call clears it.
    OrvOperandPtr operand = lutNamed("stale");
    const OrvErrorPtr error = pack.getNthOperand(position, operand);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(messageOf(error), "Function: OrvParameterPackImpl::getNthOperand: Invalid pos parameter.");
    EXPECT_FALSE(operand);
  }
}

// Walks the edges of the position ranges and the null arguments. An empty container and a position
// past the end have separate messages in some of these methods, so both are tried where they
// differ.
TEST(OrvParameterPack, RangeAndNullErrors) {
  OrvParameterPack pack;
  // One capability pack without operands: the operand total is still 0, so even position 0 is out
  // of range, while capability pack 0 exists.
  pack.addCapParamPack(capabilityPack("empty", {}));
  OrvOperandPtr operand;
  EXPECT_EQ(messageOf(pack.getNthOperand(0, operand)),
            "Function: OrvParameterPackImpl::getNthOperand: Invalid pos parameter.");

  OrvParameterPack none;
  OrvCapabilityParameterPackPtr found = capabilityPack("stale", {});
  EXPECT_EQ(messageOf(none.getNthCapabilityParameterPack(0, found)),
            "Function: OrvParameterPackImpl::getNthCapabilityParameterPack: The parameter pack is empty.");
  EXPECT_FALSE(found);
  // The pack holds one capability pack, so 1 is the first invalid position; this message differs
  // from the one for a pack that holds none.
  EXPECT_EQ(messageOf(pack.getNthCapabilityParameterPack(1, found)),
            "Function: OrvParameterPackImpl::getNthCapabilityParameterPack: Value of pos parameter was invalid.");
  ASSERT_TRUE(pack.getNthCapabilityParameterPack(0, found) == orvNoError);
  EXPECT_EQ(found->getName(), "empty");

  OrvCapabilityParameterPack capability("c");
  // Position 0 on an empty pack is reported as an empty vector; once "x" is added, position 1 is
  // reported as an invalid position instead.
  EXPECT_EQ(messageOf(capability.getNthOperand(0, operand)),
            "Function: OrvCapabilityParameterPack::getNthOperand: Operand vector is empty.");
  capability.addOperand(lutNamed("x"));
  EXPECT_EQ(messageOf(capability.getNthOperand(1, operand)),
            "Function: OrvCapabilityParameterPack::getNthOperand: Invalid operand position.");
  // Both calls run while the vector is being built, before the first check. Each must refuse its
  // null pointer with code 105 and name the method that refused it.
  for (const auto &[error, text] : std::vector<std::pair<OrvErrorPtr, std::string>>{
           {capability.addOperand(OrvOperandPtr()),
            "Function: OrvCapabilityParameterPack::addOperand: Invalid operand reference."},
           {pack.addCapParamPack(OrvCapabilityParameterPackPtr()),
            "Function: OrvParameterPackImpl::addCapParamPack: Parameter cppPtr is null."}}) {
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(messageOf(error), text);
  }
}

// One operand of every table class, in group-code order 903 to 926.
template <template <class> class Table>
void addEachElementType(OrvCapabilityParameterPack &pack) {
  // The order of these lines is part of the test: the codes are later compared with a rising run,
  // so each type must stand at its element index. The fourth line, int16, gives 911 + 3 = 914 for
  // a kernel.
  pack.addOperand(OrvOperandPtr(new Table<std::uint8_t>()));
  pack.addOperand(OrvOperandPtr(new Table<std::int8_t>()));
  pack.addOperand(OrvOperandPtr(new Table<std::uint16_t>()));
  pack.addOperand(OrvOperandPtr(new Table<std::int16_t>()));
  pack.addOperand(OrvOperandPtr(new Table<std::uint32_t>()));
  pack.addOperand(OrvOperandPtr(new Table<std::int32_t>()));
  pack.addOperand(OrvOperandPtr(new Table<float>()));
  pack.addOperand(OrvOperandPtr(new Table<double>()));
}

// The group codes of a capability pack's operands as its block holds them.
std::vector<std::int32_t> operandGroupCodes(OrvCapabilityParameterPack &pack) {
  std::vector<std::int32_t> codes;
  for (std::int32_t i = 0; i < pack.getNumberOfOperands(); ++i) {
    OrvOperandPtr operand;
    pack.getNthOperand(i, operand);
    // Each operand is packed by itself, and the first four bytes of its block are the group code.
    // memcpy is used because the byte buffer promises no alignment for a 32-bit read.
    const Bytes bytes = packed(*operand);
    std::int32_t code = 0;
    std::memcpy(&code, bytes.data(), sizeof code);
    codes.push_back(code);
  }
  return codes;
}

// Packs a body of three capability packs, reads it into a second body, and compares codes, classes
// and finally the bytes. The operands' order matters throughout, since the expected codes are
// listed in the order of adding.
TEST(OrvParameterPack, EveryGroupCodeRebuildsItsClass) {
  OrvParameterPackImpl body;
  body.name = "scene pack";
  OrvCapabilityParameterPackPtr tables(new OrvCapabilityParameterPack("tables"));
  addEachElementType<OrvMatrix>(*tables);
  addEachElementType<OrvKernel>(*tables);
  addEachElementType<OrvLut>(*tables);
  const std::int16_t tone[] = {1, 2};
  const float color[] = {0.5f, 0.25f};
  OrvCapabilityParameterPackPtr named(new OrvCapabilityParameterPack("named"));
  // The vector holds bare pointers only for the length of the loop; each is handed to an
  // OrvOperandPtr as it is added. A new operand here needs its code at the same place in the
  // expected list below.
  for (OrvOperand *operand : std::vector<OrvOperand *>{
           new OrvFalloffOperand(1, 2, 3), new OrvJpegDeblockOperand(0, 0, 0, 1), new OrvAstOperand(2, tone, color),
           new OrvCitrasOperand(2, tone), new OrvProfileOperand(), new OrvDyefadeOperand(),
           new OrvGainOffsetOperand(), new OrvNoiseFilteringOperand(), new OrvNeutralGammaAdjustOperand(),
           new OrvBlackPrintingOperand(), new OrvDeRenderOperand("in"), new OrvReRenderOperand("out"),
           new OrvPfdOperand(2, tone), new OrvAdaptSharpOperand(), new OrvArfOperand(2, tone),
           new OrvShastaOperand()})
    named->addOperand(OrvOperandPtr(operand));
  // The noise, Asea and BBAS operands and the five defect operands, each as
  // its class makes it blank. (An area operand is rebuilt only while its
  // red-eye set is installed: its own suite round-trips it.)
  OrvCapabilityParameterPackPtr later(new OrvCapabilityParameterPack("later"));
  // Kept in `later` after packing, because these originals are compared one by one with the
  // rebuilt operands at the end.
  for (OrvOperand *operand : std::vector<OrvOperand *>{
           new OrvNraOperand(), new OrvPnrOperand(), new OrvAseaOperand(), new OrvBBASOperand(),
           new OrvBlemishOperand(), new OrvDateOperand(), new OrvDustOperand(), new OrvRedEyeOperand(),
           new OrvScratchOperand()})
    later->addOperand(OrvOperandPtr(operand));
  body.addCapParamPack(tables);
  body.addCapParamPack(named);
  body.addCapParamPack(later);
  const Bytes bytes = packed(body);

  OrvParameterPackImpl back;
  // The result 0 and the clean error state are checked before any content, as the positions read
  // below exist only after a complete read.
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_TRUE(back.getError() == orvNoError);
  EXPECT_EQ(back.name, "scene pack");
  EXPECT_EQ(back.getNumberOfBands(), 3);
  ASSERT_EQ(back.getNumberOfCapabilityParameterPacks(), 3);
  OrvCapabilityParameterPackPtr rebuilt;
  ASSERT_TRUE(back.getNthCapabilityParameterPack(0, rebuilt) == orvNoError);
  EXPECT_EQ(rebuilt->getName(), "tables");
  std::vector<std::int32_t> expected;
  // Three templates of eight element types give the 24 codes from 903 to 926 without a gap.
  for (std::int32_t code = 903; code <= 926; ++code) expected.push_back(code);
  EXPECT_EQ(operandGroupCodes(*rebuilt), expected);
  ASSERT_TRUE(back.getNthCapabilityParameterPack(1, rebuilt) == orvNoError);
  // The codes follow the order of adding, not their size: the adapt-sharp operand comes
  // fourteenth, so its 931 stands after the 946 of the Pfd operand.
  EXPECT_EQ(operandGroupCodes(*rebuilt),
            (std::vector<std::int32_t>{927, 928, 929, 930, 934, 938, 939, 940, 941, 942, 943, 944, 946, 931, 937,
                                       945}));
  ASSERT_TRUE(back.getNthCapabilityParameterPack(2, rebuilt) == orvNoError);
  EXPECT_EQ(rebuilt->getName(), "later");
  EXPECT_EQ(operandGroupCodes(*rebuilt),
            (std::vector<std::int32_t>{932, 933, 936, 947, 1222, 1223, 1224, 1225, 1226}));
  // An equal group code does not prove an equal class, so the classes are compared too. typeid on
  // a reference to a polymorphic object gives the object's own type, not OrvOperand.
  for (std::int32_t i = 0; i < rebuilt->getNumberOfOperands(); ++i) {
    OrvOperandPtr original;
    OrvOperandPtr copy;
    ASSERT_TRUE(later->getNthOperand(i, original) == orvNoError);
    ASSERT_TRUE(rebuilt->getNthOperand(i, copy) == orvNoError);
    const OrvOperand &made = *copy;
    const OrvOperand &given = *original;
    EXPECT_EQ(typeid(made), typeid(given)) << "operand " << i << " comes back as its own class";
  }
  // Packing the rebuilt body again must give the same bytes, which also covers operand fields that
  // no check above looks at.
  EXPECT_EQ(packed(back), bytes);
}

// An operand whose group carries a code of no operand class.
struct StrangeOperand : OrvOperand {
  std::int32_t code = 999;
  OrvErrorPtr dup(OrvOperand *&) override { return orvNoError; }
  std::int32_t getType() const override { return 0; }
  void setType(std::int32_t) override {}
  std::string getName() const override { return "strange"; }
  void setName(std::string) override {}
  // Writes a well-formed group with one long field under tag 1, so that only the code can be the
  // reason for a refusal. The group is begun first, because its header precedes the field, and its
  // byte count is set last, when the field's size is known.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, code);
    if (group == nullptr) return 0;
    const std::int32_t sum = exchangeLong(packer, 1, 5);
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &) override { return -1; }
};

// The strange operand stands between two good ones. The read must fail at it with its code in the
// message, keep "kept", which came before, and never get to "after": the count is 1.
TEST(OrvParameterPack, AnUnknownOperandCodeStopsTheReadKeepingEarlierOperands) {
  // Neither code is in the arrays of orvMakeBlankOperand, although 990 and 999 are in the same
  // hundred as most codes there.
  for (const std::int32_t code : {999, 990}) {
    OrvCapabilityParameterPack pack("mixed");
    pack.addOperand(lutNamed("kept"));
    auto *strange = new StrangeOperand();
    // Set before packing, since writeTags puts the current value into the group's header.
    strange->code = code;
    pack.addOperand(OrvOperandPtr(strange));
    pack.addOperand(lutNamed("after"));
    const Bytes bytes = packed(pack);
    OrvCapabilityParameterPack back;
    EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1);
    EXPECT_EQ(messageOf(back.getError()), "Function: OrvCapabilityParameterPack::extractTags: Unknown tag data type (" +
                                              std::to_string(code) + ").");
    ASSERT_EQ(back.getNumberOfOperands(), 1);
    OrvOperandPtr kept;
    back.getNthOperand(0, kept);
    EXPECT_EQ(kept->getName(), "kept");
  }
}

// A body-shaped group with chosen fields: a tag-4 field, or a tag-3 group
// of another code.
struct OddBody : TagStoreAble {
  bool wrongGroup = false;
  // The name goes first and is valid, so that the reader gets past it and stops at the odd field;
  // the test checks that the name was taken.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 901);
    if (group == nullptr) return 0;
    std::int32_t sum = putString(packer, 1, "odd");
    if (wrongGroup) {
      // A blank uint8 look-up table has group code 919, the number that the expected message
      // carries.
      OrvLut<std::uint8_t> table;
      sum += table.storeEmbeddedObject(packer, 3);
    } else {
      sum += exchangeLong(packer, 4, 1);
    }
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &) override { return -1; }
};

// A plain field is refused by its tag, 4, and a group by its group code, 919. In both cases the
// name read before the refusal stays in the body.
TEST(OrvParameterPack, TheBodyRefusesOtherFieldsAndGroups) {
  for (const bool wrongGroup : {false, true}) {
    OddBody odd;
    odd.wrongGroup = wrongGroup;
    const Bytes bytes = packed(odd);
    OrvParameterPackImpl back;
    EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1);
    EXPECT_EQ(messageOf(back.getError()), wrongGroup
                                              ? "Function: OrvParameterPackImpl::extractTags: Unrecognized tag data type(919)."
                                              : "Function: OrvParameterPackImpl::extractTags: Unrecognized field ID(4).");
    EXPECT_EQ(back.name, "odd");
  }
}

TEST(OrvParameterPack, NamesUpTo1023CharactersReadBackAndLongerOnesAreRefused) {
  // The zero byte counts towards the field: 1023 characters take 1024 bytes, the most that is
  // accepted, and 1024 characters take 1025. Length 0 is the field that holds a zero byte alone.
  for (const std::size_t length : {std::size_t{0}, std::size_t{1023}, std::size_t{1024}}) {
    OrvParameterPackImpl body;
    body.name = std::string(length, 'n');
    // The capability pack's name has the same length as the body's, so the accepted lengths test
    // both names in one block.
    body.addCapParamPack(capabilityPack(std::string(length, 'c'), {"x"}));
    const Bytes bytes = packed(body);
    OrvParameterPackImpl back;
    const std::int32_t result = back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    if (length <= 1023) {
      ASSERT_EQ(result, 0);
      EXPECT_EQ(back.name, body.name);
      OrvCapabilityParameterPackPtr capability;
      back.getNthCapabilityParameterPack(0, capability);
      EXPECT_EQ(capability->getName(), std::string(length, 'c'));
    } else {
      // The refused name must not be stored in part: the body's name stays empty.
      EXPECT_EQ(result, -1);
      EXPECT_EQ(back.getError()->getCode(), 105u);
      EXPECT_EQ(back.name, "");
    }
    // At 1024 both names in the body's block are too long, so that failure does not show that a
    // capability pack refuses its own name. Here one is packed and read alone.
    OrvCapabilityParameterPack capabilityBack;
    const Bytes capabilityBytes = packed(*capabilityPack(std::string(length, 'c'), {}));
    EXPECT_EQ(capabilityBack.unpackFromBytes(capabilityBytes.data(), static_cast<std::int32_t>(capabilityBytes.size())),
              length <= 1023 ? 0 : -1);
  }
}

// One band instead of the default three, so that a read which left the default in place would be
// noticed.
TEST(OrvParameterPack, BandCountReadsBack) {
  OrvParameterPackImpl body;
  body.numberOfBands = 1;
  const Bytes bytes = packed(body);
  OrvParameterPackImpl back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.getNumberOfBands(), 1);
}

}  // namespace orv_parameter_pack_test
