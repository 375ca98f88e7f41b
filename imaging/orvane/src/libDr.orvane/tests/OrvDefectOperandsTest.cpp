// The five defect operands: their tag form (read back, in a parameter pack,
// refused), dup and print, and the record print they use.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvBlemishOperand.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvDateOperand.h"
#include "OrvDefectTestSupport.h"
#include "OrvDustOperand.h"
#include "OrvRedEyeOperand.h"
#include "OrvScratchOperand.h"
#include "orvNoError.h"

namespace orv_defect_operands_test {

using namespace orv_defect_test_support;

// Only declared, so that a kind without its own numbers below fails to compile instead of being
// tested against nothing.
template <class Operand>
struct Expected;
template <>
struct Expected<OrvScratchOperand> {
  // The kind number identifies the operand class and the group number opens its packed form; they
  // are separate codes. The record's fields use the tags from 10 to lastTag, which makes 18 of
  // them for scratch.
  static constexpr std::int32_t kind = 828, group = 1226, lastTag = 27;
  static constexpr const char *label = "Unknown scratch label";
};
template <>
struct Expected<OrvRedEyeOperand> {
  static constexpr std::int32_t kind = 827, group = 1225, lastTag = 22;
  static constexpr const char *label = "Unknown redeye label";
};
template <>
struct Expected<OrvDustOperand> {
  static constexpr std::int32_t kind = 826, group = 1224, lastTag = 23;
  static constexpr const char *label = "Unknown dust label";
};
template <>
struct Expected<OrvDateOperand> {
  static constexpr std::int32_t kind = 825, group = 1223, lastTag = 33;
  static constexpr const char *label = "Unknown date label";
};
template <>
struct Expected<OrvBlemishOperand> {
  static constexpr std::int32_t kind = 824, group = 1222, lastTag = 34;
  static constexpr const char *label = "Unknown blemish label";
};

// A record of the kind whose bytes are all different from the defaults
// (padding left zero).
template <class Kind>
typename Kind::Record markedRecord(std::int32_t seed) {
  typename Kind::Record record;
  // The tests compare whole records with memcmp, so the padding between fields needs a known
  // value; left alone, it would hold whatever was in that memory.
  std::memset(&record, 0, sizeof record);
  // The counter rises with each field, whatever its type, so neighbouring fields never hold the
  // same number and an exchange of two would be noticed. With seed 10 a scratch record starts with
  // type 1010 and angle 11.25.
  std::int32_t n = seed;
  for (const OrvDefectField &field : Kind::fields) {
    unsigned char *at = reinterpret_cast<unsigned char *>(&record) + field.offset;
    if (field.kind == OrvDefectFieldKind::i32) {
      const std::int32_t value = 1000 + n;
      std::memcpy(at, &value, 4);
    } else if (field.kind == OrvDefectFieldKind::f32) {
      // The fractions 0.25 and 0.125 are exact in binary, so these small values are stored without
      // rounding and can be compared byte for byte.
      const float value = 0.25f + n;
      std::memcpy(at, &value, 4);
    } else {
      const double value = 0.125 + n;
      std::memcpy(at, &value, 8);
    }
    ++n;
  }
  return record;
}

// One field of a packed block: its tag, kind and data.
struct Field {
  std::int32_t tag;
  std::int32_t kind;
  std::vector<unsigned char> data;
};

// Splits a block written by packToBytes() into its fields. It starts at 16 to step over the group
// header, and advances by 16 plus the data length. The loop stops when no complete header fits any
// more; the lengths themselves are taken as written, so the block must be well formed.
std::vector<Field> fieldsOf(const unsigned char *block, std::int32_t size) {
  std::vector<Field> fields;
  for (std::int32_t at = 16; at + 16 <= size;) {
    std::int32_t header[4];
    std::memcpy(header, block + at, sizeof header);
    fields.push_back({header[1], header[2], std::vector<unsigned char>(block + at + 16, block + at + 16 + header[3])});
    at += 16 + header[3];
  }
  return fields;
}

template <class Operand>
class OrvDefectOperandKinds : public ::testing::Test {};
using Kinds = ::testing::Types<OrvScratchOperand, OrvRedEyeOperand, OrvDustOperand, OrvDateOperand, OrvBlemishOperand>;
// Each typed test runs once per operand class. The class supplies its record and settings types
// through KindType and SettingsType, which keeps the test bodies free of anything particular to
// one kind.
TYPED_TEST_SUITE(OrvDefectOperandKinds, Kinds);

// An operand labelled "word" with the current record of seed 1 and three
// rectangles, with identifiers 0, 2 and 5 (after removals) and each its own
// record.
template <class Operand>
Operand threeRectangles() {
  using Kind = typename Operand::KindType;
  using Settings = typename Operand::SettingsType;
  // The list hands out the identifiers 0 to 5 in the order of the additions, and removing an entry
  // does not renumber the rest. The survivors carry the records of seeds 10, 30 and 60, all
  // different from the current settings of seed 1; the last rectangle is 5.5, 6, 15.25 and 25.
  OrvDefectList list;
  std::int32_t id = 0;
  for (std::int32_t i = 0; i < 6; ++i) {
    const typename Kind::Record record = markedRecord<Kind>(10 * (i + 1));
    const double rectangle[4] = {i + 0.5, i + 1.0, i + 10.25, i + 20.0};
    list.add(id, rectangle, OrvObjectPtr(new Settings(&record)));
  }
  for (std::int32_t gone : {1, 3, 4}) list.remove(gone);
  return Operand("word", markedRecord<Kind>(1), list);
}

TYPED_TEST(OrvDefectOperandKinds, BlankOperandsCarryTheKindsNumberAndLabel) {
  TypeParam blank;
  EXPECT_EQ(blank.getType(), Expected<TypeParam>::kind);
  EXPECT_EQ(blank.getName(), Expected<TypeParam>::label);
  EXPECT_EQ(TypeParam::kGroupCode, Expected<TypeParam>::group);
  EXPECT_TRUE(blank.getError() == orvNoError);
  EXPECT_TRUE(blank.getDefectList().regions.empty());
}

TYPED_TEST(OrvDefectOperandKinds, TheTagFormKeepsEverythingButTheIdentifiers) {
  using Kind = typename TypeParam::KindType;
  TypeParam written = threeRectangles<TypeParam>();
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(written.packToBytes(size, block), 0);
  std::int32_t groupHeader[4];
  std::memcpy(groupHeader, block, sizeof groupHeader);
  EXPECT_EQ(groupHeader[0], Expected<TypeParam>::group);
  // The length in the group header does not count the 16 bytes of the header itself.
  EXPECT_EQ(groupHeader[3], size - 16);

  // Tags 1, 2, the record, then per rectangle 100, the record, 101 to 104.
  std::vector<std::int32_t> tags, ids;
  for (const Field &field : fieldsOf(block, size)) {
    tags.push_back(field.tag);
    // Tag 100 opens the entry of one rectangle and carries its identifier, so collecting its
    // values gives the identifiers as they were written.
    if (field.tag == 100) {
      std::int32_t id = 0;
      std::memcpy(&id, field.data.data(), 4);
      ids.push_back(id);
    }
  }
  std::vector<std::int32_t> expectedTags = {1, 2};
  const auto recordTags = [&] {
    for (std::int32_t tag = 10; tag <= Expected<TypeParam>::lastTag; ++tag) expectedTags.push_back(tag);
  };
  recordTags();
  // For scratch this makes 2 + 18 fields for the operand and 3 * (1 + 18 + 4) = 69 for the
  // rectangles, 89 in all. The record's tags repeat in each entry, so what a tag belongs to
  // depends on its place after a 100.
  for (int entry = 0; entry < 3; ++entry) {
    expectedTags.push_back(100);
    recordTags();
    for (std::int32_t tag = 101; tag <= 104; ++tag) expectedTags.push_back(tag);
  }
  EXPECT_EQ(tags, expectedTags);
  // The gaps left by the removals are written as they are; it is the reader that closes them.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 2, 5}));

  TypeParam read;
  ASSERT_EQ(read.unpackFromBytes(block, size), 0);
  delete[] block;
  EXPECT_EQ(read.getName(), "word");
  EXPECT_EQ(read.getType(), Expected<TypeParam>::kind);
  EXPECT_EQ(std::memcmp(&read.currentSettings, &written.currentSettings, sizeof read.currentSettings), 0);
  ASSERT_EQ(read.getDefectList().regions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const OrvDefectRegion &back = read.getDefectList().regions[i];
    const OrvDefectRegion &sent = written.getDefectList().regions[i];
    // The reader numbers the entries afresh as 0, 1 and 2, so identifiers 2 and 5 come back as 1
    // and 2. Nothing may hold on to an identifier across packing and unpacking.
    EXPECT_EQ(back.id, static_cast<std::int32_t>(i));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(back.rectangle[c], sent.rectangle[c]);
    typename Kind::Record backRecord, sentRecord;
    // A region holds its settings as a general object, so they are reached through the common
    // OrvDefectSettings base, which fills in a record of the kind.
    ASSERT_TRUE(dynamic_cast<OrvDefectSettings &>(*back.settings).getSettings(&backRecord) == orvNoError);
    ASSERT_TRUE(dynamic_cast<OrvDefectSettings &>(*sent.settings).getSettings(&sentRecord) == orvNoError);
    EXPECT_EQ(std::memcmp(&backRecord, &sentRecord, sizeof backRecord), 0) << "entry " << i;
  }
}

TYPED_TEST(OrvDefectOperandKinds, AnUnknownTagOrAnOverlongLabelIsRefused) {
  TypeParam written = threeRectangles<TypeParam>();
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(written.packToBytes(size, block), 0);
  // The label's field (the second) renamed to tag 7.
  std::int32_t header[4];
  std::memcpy(header, block + 16, sizeof header);
  // The second field begins after the group header, the first field's header and the first field's
  // data, whose length was just read from the block.
  const std::int32_t labelAt = 16 + 16 + header[3];
  std::memcpy(header, block + labelAt, sizeof header);
  // Makes sure that the label's field was found before it is altered; otherwise the refusal below
  // might come from damage to some other field.
  ASSERT_EQ(header[1], 2);
  header[1] = 7;
  std::memcpy(block + labelAt, header, sizeof header);
  TypeParam read;
  // A single unknown tag makes the whole read fail; it is not skipped.
  EXPECT_EQ(read.unpackFromBytes(block, size), -1);
  delete[] block;

  // 1023 characters fit the reader's buffer, 1024 do not and are not cut.
  for (const std::size_t length : {std::size_t{1023}, std::size_t{1024}}) {
    // Writing has no such limit: both labels pack without error, and only the reader turns the
    // longer one down.
    TypeParam named(std::string(length, 'x'), markedRecord<typename TypeParam::KindType>(1), OrvDefectList());
    ASSERT_EQ(named.packToBytes(size, block), 0);
    TypeParam back;
    EXPECT_EQ(back.unpackFromBytes(block, size), length == 1023 ? 0 : -1) << length;
    // After the refusal the operand still has the label of a blank one, so no shortened name is
    // left behind.
    EXPECT_EQ(back.getName(), length == 1023 ? std::string(length, 'x') : Expected<TypeParam>::label);
    delete[] block;
  }
}

TYPED_TEST(OrvDefectOperandKinds, AnOperandInErrorWritesAndReadsNothing) {
  TypeParam unnamed("", markedRecord<typename TypeParam::KindType>(1), OrvDefectList());
  ASSERT_EQ(unnamed.getError()->getCode(), 105u);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  EXPECT_EQ(unnamed.packToBytes(size, block), -1);
  // The failed call leaves the pointer null, so there is nothing to release and the variables can
  // be used again below.
  EXPECT_EQ(block, nullptr);
  TypeParam good = threeRectangles<TypeParam>();
  ASSERT_EQ(good.packToBytes(size, block), 0);
  // The block is valid here, so the refusal comes from the error already in the operand, and its
  // list stays empty.
  EXPECT_EQ(unnamed.unpackFromBytes(block, size), -1);
  EXPECT_TRUE(unnamed.getDefectList().regions.empty());
  delete[] block;
}

TYPED_TEST(OrvDefectOperandKinds, ThePackRebuildsTheOperandOfItsClass) {
  // The bare pointer is used again in the last comparison, after the temporary smart pointer is
  // gone. This relies on the pack keeping a hold on this very object, so the pack must live to the
  // end of the test.
  TypeParam *operand = new TypeParam(threeRectangles<TypeParam>());
  OrvCapabilityParameterPack pack("word");
  ASSERT_TRUE(pack.addOperand(OrvOperandPtr(operand)) == orvNoError);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(pack.packToBytes(size, block), 0);
  OrvCapabilityParameterPack read;
  ASSERT_EQ(read.unpackFromBytes(block, size), 0);
  delete[] block;
  OrvOperandPtr back;
  ASSERT_TRUE(read.getNthOperand(0, back) == orvNoError);
  // The cast gives null if the reader built an operand of another class, so it proves that the
  // pack restored the class and not just the bytes.
  TypeParam *typed = dynamic_cast<TypeParam *>(back.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->getDefectList().regions.size(), 3u);
  EXPECT_EQ(std::memcmp(&typed->currentSettings, &operand->currentSettings, sizeof typed->currentSettings), 0);
}

TYPED_TEST(OrvDefectOperandKinds, DupSharesTheSettingsObjects) {
  TypeParam source = threeRectangles<TypeParam>();
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(source.dup(copy) == orvNoError);
  // Takes ownership before the first check that can leave the test, so the copy is released even
  // when a check fails.
  OrvOperandPtr held(copy);
  TypeParam *typed = dynamic_cast<TypeParam *>(copy);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->getName(), "word");
  EXPECT_EQ(std::memcmp(&typed->currentSettings, &source.currentSettings, sizeof source.currentSettings), 0);
  ASSERT_EQ(typed->getDefectList().regions.size(), 3u);
  // A duplicate keeps the identifiers with their gaps, unlike the packed form, which is numbered
  // afresh when read.
  EXPECT_EQ(typed->getDefectList().regions[2].id, 5);
  // The settings objects are the same ones, not copies: a change made to one through the duplicate
  // is seen in the source as well.
  EXPECT_EQ(typed->getDefectList().regions[2].settings.get(), source.getDefectList().regions[2].settings.get());
}

TEST(OrvDefectOperands, DupOfAnOperandInError) {
  // Red eye refuses; the others copy the error along.
  OrvRedEyeOperand redEye("", OrvRedEyeDPI().record, OrvDefectList());
  OrvOperand *copy = nullptr;
  // Unlike the other typed test above, dup() here reports the source's own error and leaves the
  // output pointer null, so a caller must look at the status before using the copy.
  const OrvErrorPtr refused = redEye.dup(copy);
  EXPECT_TRUE(refused == redEye.getError());
  EXPECT_EQ(copy, nullptr);

  OrvDustOperand dust("", OrvDustDPI().record, OrvDefectList());
  // The dup() itself succeeds, and the error is found only in the copy; its status says nothing
  // about the health of the source.
  ASSERT_TRUE(dust.dup(copy) == orvNoError);
  OrvOperandPtr held(copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->getError() == dust.getError());
}

TEST(OrvDefectOperands, ThePrintAtEachDumpLevel) {
  OrvDustOperand empty("dust", OrvDustDPI().record, OrvDefectList());
  std::ostringstream brief;
  // At level 1 the print gives the class and the name, then says why the data is left out.
  empty.printAtLevel(brief, 1);
  EXPECT_EQ(brief.str(), "OrvDustOperand, Name = dust\nData = not dumped due to dump Level of: 1\n");

  std::ostringstream full, record;
  empty.print(full);
  // The expected text takes the record from the same print function that the operand uses, so this
  // test fixes only the frame around it: the headings, the braces and the line breaks.
  orvPrintDefectRecord(record, &empty.currentSettings, OrvDustKind::fields, OrvDustKind::fieldCount);
  EXPECT_EQ(full.str(), "OrvDustOperand, Name = dust\nData = \nCurrent Settings = {\n" + record.str() +
                            "\n}\nThere are no <rectangle,settings pairs.\n");

  OrvDefectList list;
  std::int32_t id = 0;
  // The entry's record differs from the operand's current settings, so printing one in place of
  // the other would show. The four numbers of the rectangle come out as two pairs, (1, 2.5) and
  // (3, 4).
  const DRdustSettings marked = markedRecord<OrvDustKind>(3);
  const double rectangle[4] = {1, 2.5, 3, 4};
  list.add(id, rectangle, OrvObjectPtr(new OrvDustSettings(&marked)));
  OrvDustOperand one("dust", OrvDustDPI().record, list);
  std::ostringstream withEntry, entryRecord;
  one.print(withEntry);
  orvPrintDefectRecord(entryRecord, &marked, OrvDustKind::fields, OrvDustKind::fieldCount);
  EXPECT_EQ(withEntry.str(), "OrvDustOperand, Name = dust\nData = \nCurrent Settings = {\n" + record.str() +
                                 "\n}\nFor defectId = 0, Rectangle = {[(1, 2.5), (3, 4)]}\nSettings = {\n" +
                                 entryRecord.str() + "\n}\n");
}

TEST(OrvDefectOperands, TheRecordPrintNamesEnumeratedValues) {
  struct Case {
    std::string printed;
    std::string begins;
  };
  // Starts from the default record and changes only the type and the fix mode, so the other lines
  // of the print stay known, such as the angle 0 after the type.
  const auto scratchPrint = [](std::int32_t type, std::int32_t fixMode) {
    DRscratchSettings record = OrvScratchDPI().record;
    record.type = type;
    record.fixMode = fixMode;
    std::ostringstream out;
    orvPrintDefectRecord(out, &record, OrvScratchKind::fields, OrvScratchKind::fieldCount);
    return out.str();
  };
  const auto redEyePrint = [](std::int32_t type) {
    DRredEyeSettings record = OrvRedEyeDPI().record;
    record.type = type;
    std::ostringstream out;
    orvPrintDefectRecord(out, &record, OrvRedEyeKind::fields, OrvRedEyeKind::fieldCount);
    return out.str();
  };
  const auto dustPrint = [](std::int32_t type) {
    DRdustSettings record = OrvDustDPI().record;
    record.type = type;
    std::ostringstream out;
    orvPrintDefectRecord(out, &record, OrvDustKind::fields, OrvDustKind::fieldCount);
    return out.str();
  };
  // Each case compares only the start of the text. The wording for an unknown number differs by
  // kind and is matched exactly: "Unknown (7)" for scratch, "UNKNOWN(5)" with a space before
  // "type" for red eye, and "unknown (3)" for dust.
  for (const Case &c : {Case{scratchPrint(7, 2), "type = Unknown (7)\nangle = 0\n"},
                        Case{scratchPrint(3, 2), "type = SCRATCH_LINE\n"},
                        Case{scratchPrint(1, 1), "type = SCRATCH_SCUFF\n"},
                        Case{redEyePrint(5), " type = UNKNOWN(5)\nredRatio = 1.6\n"},
                        Case{redEyePrint(0), "type = REDEYE_CYAN\n"},
                        Case{dustPrint(3), "type = unknown (3)\n"},
                        Case{dustPrint(2), "type = DUST_MIXED\ndarkThreshold = 200\n"}})
    EXPECT_EQ(c.printed.rfind(c.begins, 0), 0u) << c.printed;
  // The fix mode stands in the middle of the text, so it is searched for together with the line
  // breaks around it, which makes the whole line match and not just a part of one.
  EXPECT_NE(scratchPrint(3, 9).find("\nfixMode = unknown (9)\n"), std::string::npos);
  EXPECT_NE(scratchPrint(3, 1).find("\nfixMode = DR_EROSION_FIX\n"), std::string::npos);
  EXPECT_NE(scratchPrint(3, 2).find("\nfixMode = DR_PINWHEEL_FIX\nerosionWidth = 5\n"), std::string::npos);
}

}  // namespace orv_defect_operands_test
